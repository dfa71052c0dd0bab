#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Content {

// The tournament windows under the canvas root: the leaderboard with its ladder of cards and the
// special-arena bar, the championship bracket, the championship's reward chest and the rate popup.
void AddTournamentWindows(Engine::SceneObject& canvasRoot);

}  // namespace Game::Content
