#pragma once

namespace RopeDuel {

// Registers the game's scenes in build order; the first is the one the game starts in.
void RegisterScenes();

}  // namespace RopeDuel
