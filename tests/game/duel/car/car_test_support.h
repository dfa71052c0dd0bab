#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/app_paths.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "game/content/car_prefabs.h"
#include "game/content/duel_car_content.h"
#include "game/content/sounds_content.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/level_shop.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/game_framework_fixture.h"

namespace GameTesting {

// The shipped car content (catalogue, settings, CarConfig, models) in a real framework run whose
// remote configuration is ready before the scene is made, with the level stand-in, the scene's
// timers and the shop. Physics is stepped one fixed step of 0.02 s per frame.
class CarTest : public GameFrameworkTest {
 protected:
  static constexpr double kStep = 0.02;
  static constexpr int kGroundLayer = 9;

  // The run's resources folder is its own; the shipped cars and sounds are copied into it.
  CarTest() {
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    Engine::AppPaths::SetResourcesDirectory(runResources);
    for (const char* folder : {"Cars", "Sounds"}) {
      std::filesystem::copy(shipped / folder, runResources / folder, std::filesystem::copy_options::recursive);
    }
  }

  // Starts the framework with the remote values, then builds the scene's fixed parts.
  void StartScene(const std::string& remote = "{}") {
    WriteRemote(remote);
    StartUntilRemoteReady();
    Fetch();
    Game::Content::RegisterCarPrefabs();
    level = &Engine::SceneObject::Create("Level").AddComponent<DuelTestLevel>();
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    AddSoundsController(Engine::SceneObject::Create("Sounds"));
    shop = &Engine::SceneObject::Create("Shop").AddComponent<Game::Shop::LevelShop>();
    shop->LoadCatalogue();
    level->shop = shop;
  }

  void Steps(int count) { world_.StepFrames(count, kStep); }

  // A car slot as the match holds it, under its own root.
  Game::Car::CarFacade& AddCar(const std::string& name = "Player Car", int slots = 3) {
    return Game::Content::AddCarSlot(Engine::SceneObject::Create(name + " Root"), name, slots);
  }

  // Swaps the catalogue car in and waits for it; null when it never arrived.
  Game::Car::CarObject* ChangeCar(Game::Car::CarFacade& car, const std::string& uniqueName) {
    return ChangeCar(car, shop->FindCar(uniqueName));
  }
  Game::Car::CarObject* ChangeCar(Game::Car::CarFacade& car, const std::shared_ptr<Game::Car::CarLoadSetting>& setting) {
    Game::Car::CarObject* arrived = nullptr;
    car.ChangeCar(setting, [&](Game::Car::CarObject& model) { arrived = &model; });
    for (int frame = 0; frame < 5 && arrived == nullptr; ++frame) Steps(1);
    return arrived;
  }

  // A catalogue entry for a shipped model with base levels of the test's choosing.
  static std::shared_ptr<Game::Car::CarLoadSetting> Entry(const std::string& uniqueName, const std::string& model,
                                                           int engineLevel, int boostLevel) {
    auto setting = std::make_shared<Game::Car::CarLoadSetting>();
    setting->SetName(uniqueName);
    setting->uniqueName = uniqueName;
    setting->path = std::string(Game::Content::kCarModelsFolder) + model;
    setting->baseEngineLevel = engineLevel;
    setting->baseBoostLevel = boostLevel;
    return setting;
  }

  // A static road whose top is at y = 0, on the ground layer.
  Engine::SceneObject& Ground(glm::vec3 size = {40.0f, 1.0f, 400.0f}) {
    auto& ground = Engine::SceneObject::Create("Ground");
    ground.SetLayer(kGroundLayer);
    ground.Transform().SetPosition({0.0f, -size.y / 2.0f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize(size);
    return ground;
  }

  DuelTestLevel* level = nullptr;
  Game::Shop::LevelShop* shop = nullptr;
};

}  // namespace GameTesting
