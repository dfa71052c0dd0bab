#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Content {

// The in-match windows under the canvas root: the boost bar with its refill button, the RPM dial,
// the dynamic labels, the match overlay, the start mini-game with its needle, the instant-boost
// gift, the info banner and the emoji picker.
void AddHud(Engine::SceneObject& canvasRoot);

}  // namespace Game::Content
