#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Content {

// The stage windows under the canvas root: the stage completed window (the next stage, or a boss
// car given, offered for a video or only presented) and the stage progress window with its stars.
void AddStageWindows(Engine::SceneObject& canvasRoot);

}  // namespace Game::Content
