#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/app_paths.h"
#include "engine/scene/scene_object.h"
#include "game/content/driver_content.h"
#include "game/content/duel_car_content.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/match/versus_maneger_config.h"
#include "tests/game/duel/hud/car_display_test_support.h"

namespace GameTesting {

// The display and the drivers around a real match: the match object holds the player's car (with
// its driver and profile) first and the opponent's (with its driver and persona) second, both on a
// shipped model; the test level hands out the match and the player. Until PLAY nothing drives.
class MatchDisplayTest : public CarDisplayTest {
 protected:
  // The opponent's flags and the room's names are shipped under "Player".
  MatchDisplayTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    Engine::AppPaths::SetResourcesDirectory(root_ / "resources");
    std::filesystem::copy(shipped / "Player", root_ / "resources" / "Player", std::filesystem::copy_options::recursive);
  }

  void StartMatch() {
    StartFramework();
    auto& matchObject = Engine::SceneObject::Create("Match");
    matchObject.SetActive(false);
    versus = &matchObject.AddComponent<Game::Car::VersusManager>();
    versus->config = std::make_shared<Game::Car::VersusManegerConfig>();
    car = &Game::Content::AddCarSlot(matchObject, "PlayerCar", 3);
    opponent = &Game::Content::AddCarSlot(matchObject, "OpponentCar", 3);
    player = &Game::Content::AddPlayerDriver(car->GameObject());
    Game::Content::AddOpponentDriver(opponent->GameObject());
    versus->playerCarFacade = car;
    versus->opponentCarFacade = opponent;
    level->versus = versus;
    level->player = player;
    // On either side of the finish line at the origin, facing away from each other.
    car->Transform().SetPosition({0.0f, 0.5f, 5.0f});
    opponent->Transform().SetPosition({0.0f, 0.5f, -5.0f});
    opponent->Transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    matchObject.SetActive(true);
    car->UseCarStatistics = false;
    opponent->UseCarStatistics = false;
    ASSERT_NE(ChangeCar(*car, Entry("Plain", "Digger", 0, 0)), nullptr);
    ASSERT_NE(ChangeCar(*opponent, Entry("Rival", "Digger", 0, 0)), nullptr);
  }

  Game::Car::VersusManager* versus = nullptr;
  Game::Car::CarFacade* opponent = nullptr;
};

}  // namespace GameTesting
