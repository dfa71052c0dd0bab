/*
 * Assembles the gameplay scene in a fixed order: the start-up object, the event system, an overlay
 * canvas that scales with the screen, then the content steps, which share one context holding the
 * scene and the canvas root. A separate registration function ties this builder and the loading
 * scene's to their names in the scene manager, so it has to run before either scene is loaded by
 * name.
 */
#include "game/content/gameplay_scene.h"

#include "engine/scene/base_input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/content/game_prefabs.h"
#include "game/content/loading_scene.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/foundation/startup/event_system_controller.h"

namespace Game::Content {

namespace {
constexpr Engine::Vector2 kReferenceResolution{1080.0f, 1920.0f};
}  // namespace

void GameplayScene::Build(Engine::Scene& scene) {
  // First, so the frame rate is fixed before anything else of the scene is created.
  Engine::SceneObject::Create(std::string(kBootstrapName)).AddComponent<Bootstrap>();

  auto& eventSystem = Engine::SceneObject::Create(std::string(kEventSystemName));
  eventSystem.AddComponent<Engine::EventSystem>();
  eventSystem.AddComponent<Engine::BaseInput>();
  eventSystem.AddComponent<Engine::StandaloneInputModule>();
  eventSystem.AddComponent<EventSystemController>();

  auto& canvasRoot = Engine::SceneObject::Create(std::string(kCanvasRootName));
  canvasRoot.AddComponent<Engine::Canvas>().renderMode = Engine::RenderMode::ScreenSpaceOverlay;
  auto& scaler = canvasRoot.AddComponent<Engine::CanvasScaler>();
  scaler.uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = kReferenceResolution;
  // Weighs width and height equally against the 1080 by 1920 reference, so neither alone decides
  // the interface's scale.
  scaler.matchWidthOrHeight = 0.5f;
  canvasRoot.AddComponent<Engine::GraphicRaycaster>();

  GameplaySceneContext context{scene, canvasRoot};
  for (const GameplaySceneStep& step : GameplaySceneSteps()) {
    // A step without a function is skipped, since calling an empty std::function throws.
    if (step.build) step.build(context);
  }
}

void RegisterGameScenes() {
  RegisterGamePrefabs();
  Engine::SceneManager::Register(std::string(LoadingScene::kName), &LoadingScene::Build);
  Engine::SceneManager::Register(std::string(GameplayScene::kName), &GameplayScene::Build);
}

}  // namespace Game::Content
