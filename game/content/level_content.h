#pragma once

namespace Game::Level {
class LevelFacade;
}

namespace Game::Content {

struct GameplaySceneContext;

// The duel of the gameplay scene, ready to play when the scene loads: the level facade with its
// state machine, animator and shop, the level chain from the shipped configuration, the
// championship level, the maps and traps loaders, the tournament room, the finish line and the
// end-of-road trigger; then the match, the camera rig and the in-match windows.
Game::Level::LevelFacade& AddLevel(GameplaySceneContext& context);

}  // namespace Game::Content
