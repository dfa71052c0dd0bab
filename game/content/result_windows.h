#pragma once

namespace Game::Content {

struct GameplaySceneContext;

// The result screen under the canvas root (the count-up texts, the factor badge, the video button
// and the held-back normal button) and the route that brings it after a match.
void AddResultWindows(GameplaySceneContext& context);

}  // namespace Game::Content
