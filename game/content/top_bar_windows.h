#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Content {

// The menus' bars under the canvas root: cash, gems and the folding settings at the top; the
// garage, main menu and shop buttons along the bottom.
void AddTopBarWindows(Engine::SceneObject& canvasRoot);

}  // namespace Game::Content
