#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Game::Content {

// What each step of the gameplay scene's builder is given: the scene and the empty canvas root that
// the interface roots, windows and screens go under.
struct GameplaySceneContext {
  Engine::Scene& scene;
  Engine::SceneObject& canvasRoot;
};

struct GameplaySceneStep {
  std::string name;
  std::function<void(GameplaySceneContext&)> build;
};

// The "Gameplay" scene: its foundation (Bootstrap, the event system with its controller, the canvas
// root), then every step of GameplaySceneSteps() in order.
class GameplayScene {
 public:
  static constexpr std::string_view kName = "Gameplay";
  static constexpr std::string_view kBootstrapName = "Bootstrap";
  static constexpr std::string_view kEventSystemName = "EventSystem";
  static constexpr std::string_view kCanvasRootName = "CanvasRoot";

  static void Build(Engine::Scene& scene);
};

// The one list of the gameplay scene's further builders, in build order (gameplay_scene_steps.cpp):
// content files add their step there.
std::vector<GameplaySceneStep> GameplaySceneSteps();

// Registers the game's prefabs, then the loading scene first (the first scene a run loads), then
// the gameplay scene.
void RegisterGameScenes();

}  // namespace Game::Content
