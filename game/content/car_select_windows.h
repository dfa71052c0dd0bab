#pragma once

namespace Engine {
class SceneObject;
}

namespace Game::Content {

// The garage screen under the canvas root: the car list and the skin list on two tabs, each car and
// skin pictured by the car preview studio, with the garage level and its upgrade and a close
// button.
void AddCarSelectWindows(Engine::SceneObject& canvasRoot);

}  // namespace Game::Content
