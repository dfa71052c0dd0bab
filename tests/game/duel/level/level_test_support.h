#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/content/game_prefabs.h"
#include "game/content/gameplay_scene.h"
#include "game/content/level_content.h"
#include "game/content/sounds_content.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "platform/desktop/analytics_plugin.h"
#include "tests/game/game_framework_fixture.h"

namespace GameTesting {

// The shipped level of the gameplay scene (AddLevel: the chain, maps, traps, match, cars, rope and
// camera rig) in a real framework run whose remote configuration is ready before the level is
// made. Physics is stepped one fixed step of 0.02 s per frame.
class LevelTest : public GameFrameworkTest {
 protected:
  static constexpr double kStep = 0.02;

  LevelTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(runResources);
    for (const char* folder : {"Cars", "Sounds", "Match", "Levels", "Level", "Maps", "Traps", "Player"}) {
      std::filesystem::copy(shipped / folder, runResources / folder, std::filesystem::copy_options::recursive);
    }
  }

  void StartFramework(const std::string& remote = "{}") {
    WriteRemote(remote);
    StartUntilRemoteReady();
    Fetch();
    Game::Content::RegisterGamePrefabs();
  }

  // The scene's timers, sounds and the level, as the gameplay scene's steps make them.
  Game::Level::LevelFacade& BuildLevel() {
    auto& transitions = Engine::SceneObject::Create("Transitions");
    transitions.AddComponent<Utils::TransitionsManager>();
    auto& sounds = Engine::SceneObject::Create("Sounds");
    AddSoundsController(sounds);
    auto& canvasRoot = Engine::SceneObject::Create("CanvasRoot");
    Game::Content::GameplaySceneContext context{*Engine::SceneManager::GetActiveScene(), canvasRoot};
    facade = &Game::Content::AddLevel(context);
    built = {&transitions, &sounds, &canvasRoot, &facade->GameObject()};
    versus = facade->VersusManager();
    player = facade->Player();
    playerCar = versus->playerCarFacade.Get();
    opponentCar = versus->opponentCarFacade.Get();
    return *facade;
  }

  // The world now stepped: the fixture's, or a second run's.
  void Steps(int count) {
    (stepped != nullptr ? *stepped : world_).StepFrames(count, kStep);
    stepsTaken += count;
  }

  // Steps until the condition holds; false when it did not within the time.
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    const int steps = static_cast<int>(maxSeconds / kStep);
    for (int i = 0; i < steps; ++i) {
      if (condition()) return true;
      Steps(1);
    }
    return condition();
  }

  bool UntilReady(double maxSeconds = 10.0) {
    return StepUntil([this] { return facade->IsConfigReady(); }, maxSeconds);
  }

  // The player's engine upgrades, on the profile and on the car it drives.
  void SetPlayerEngine(int level) {
    player->Upgrades().engine = level;
    playerCar->upgrades.engine = level;
  }

  // The names of the analytics events logged so far, in order.
  static std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> names;
    for (const auto& record : Platform::AnalyticsPlugin::Records()) {
      if (record.call != "logEvent") continue;
      const auto line = record.ToJson();
      if (!line["arguments"].empty() && line["arguments"][0].is_string()) names.push_back(line["arguments"][0]);
    }
    return names;
  }
  static int CountEvent(const std::string& name) {
    int count = 0;
    for (const auto& each : AnalyticsEvents()) count += each == name;
    return count;
  }

  // What BuildLevel made, and its end.
  std::vector<Engine::Ref<Engine::SceneObject>> built;
  void DestroyBuilt() {
    for (auto& object : built) {
      if (object) Engine::Destroy(*object);
    }
    built.clear();
    Steps(2);
  }

  Engine::World* stepped = nullptr;
  long stepsTaken = 0;
  Game::Level::LevelFacade* facade = nullptr;
  Game::Car::VersusManager* versus = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
  Game::Car::CarFacade* playerCar = nullptr;
  Game::Car::CarFacade* opponentCar = nullptr;
};

}  // namespace GameTesting
