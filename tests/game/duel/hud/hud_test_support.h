#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/base_input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/game/duel/duel_test_level.h"

namespace GameTesting {

// What the in-match display stands on: a screen of a known size, the main camera at the origin
// looking along +z, an event system, an overlay canvas, a preference file of its own and a test
// level. Frames are stepped with a fixed delta, input fed frame by frame.
class HudTest : public Engine::Testing::WorldTest {
 protected:
  static constexpr int kScreenWidth = 1080;
  static constexpr int kScreenHeight = 1920;
  static constexpr double kFrame = 0.02;

  HudTest() {
    Engine::Prefs::Open(folder_ / "preferences.sqlite");
    Engine::Input::Reset();
    Engine::Screen::SetSize(kScreenWidth, kScreenHeight);
    auto& events = Engine::SceneObject::Create("EventSystem");
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Engine::BaseInput>();
    events.AddComponent<Engine::StandaloneInputModule>();
    auto& cameraObject = Engine::SceneObject::Create("Main Camera");
    cameraObject.SetTag(std::string(Engine::Camera::kMainCameraTag));
    camera = &cameraObject.AddComponent<Engine::Camera>();
    auto& canvasObject = Engine::SceneObject::Create("Canvas");
    canvasObject.AddComponent<Engine::Canvas>().renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    canvasObject.AddComponent<Engine::GraphicRaycaster>();
    canvas = &canvasObject;
    level = &Engine::SceneObject::Create("Level").AddComponent<DuelTestLevel>();
  }
  ~HudTest() override {
    world_.Shutdown();
    Engine::Prefs::Reset();
    Engine::Input::Reset();
    Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
  }

  // An inactive child with a rectangle, so its scene data is in place before its creation step.
  static Engine::SceneObject& Child(Engine::SceneObject& parent, const std::string& name) {
    auto& object = Engine::SceneObject::Create(name);
    object.SetActive(false);
    object.Transform().SetParent(&parent.Transform(), false);
    Engine::EnsureRectTransform(object);
    return object;
  }

  // A window's object: what Window::Initialize asks for.
  Engine::SceneObject& WindowObject(const std::string& name) {
    auto& object = Child(*canvas, name);
    object.AddComponent<Engine::Canvas>();
    object.AddComponent<Engine::CanvasGroup>();
    object.AddComponent<Engine::GraphicRaycaster>();
    Engine::EnsureRectTransform(object).Stretch();
    return object;
  }

  // The world point that the main camera sees at a viewport point, 10 units ahead.
  glm::vec3 AtViewport(float x, float y) const { return camera->ViewportToWorldPoint({x, y, 10.0f}); }

  // Frames without new input: the edges of the last frame do not repeat.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame([] {});
  }
  void Frame(const std::function<void()>& feed) {
    Engine::Input::BeginFrame();
    feed();
    world_.StepFrames(1, kFrame);
  }

  Engine::Testing::TempFolder folder_;
  Engine::Camera* camera = nullptr;
  Engine::SceneObject* canvas = nullptr;
  DuelTestLevel* level = nullptr;
};

}  // namespace GameTesting
