#pragma once

#include <string>

#include "engine/input/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/player/player_facade.h"
#include "tests/game/duel/car/car_test_support.h"

namespace GameTesting {

// The display over a real car: the shipped car content in a framework run (see CarTest), a screen
// of the reference size and an overlay canvas, and the player's car with its profile, which the
// test level hands out. The car's engine stays off, so its drive state is what the test sets.
class CarDisplayTest : public CarTest {
 protected:
  CarDisplayTest() { Engine::Screen::SetSize(1080, 1920); }
  ~CarDisplayTest() override { Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight); }

  // Starts the framework (with the given languages when not empty) and builds the car and canvas.
  void StartDisplay(const std::string& localization = "") {
    StartFramework(localization);
    car = &AddCar("Player Car");
    car->UseCarStatistics = false;
    ASSERT_NE(ChangeCar(*car, Entry("Plain", "Digger", 0, 0)), nullptr);
    player = &car->GameObject().AddComponent<Game::Player::PlayerFacade>();
    level->player = player;
  }

  // The framework, the scene's fixed parts, a road and the overlay canvas.
  void StartFramework(const std::string& localization = "") {
    if (!localization.empty()) WriteConfig("", localization);
    StartScene();
    Ground();
    auto& root = Engine::SceneObject::Create("Canvas");
    root.AddComponent<Engine::Canvas>().renderMode = Engine::RenderMode::ScreenSpaceOverlay;
    root.AddComponent<Engine::GraphicRaycaster>();
    canvas = &root;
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

  Game::Car::CarFacade* car = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
  Engine::SceneObject* canvas = nullptr;
};

}  // namespace GameTesting
