#pragma once

namespace Game::Content {

struct GameplaySceneContext;

// The main menu under the canvas root: the three upgrade buttons on their panel and PLAY, with the
// main screen the duel finds.
void AddMenuWindows(GameplaySceneContext& context);

}  // namespace Game::Content
