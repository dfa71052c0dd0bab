#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/clock.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/car_sorter.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/windows/window.h"
#include "game/screens/seams/screens_level.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/sdk/sdk_fixture.h"

namespace GameTesting {

// The level as the screens ask it: every car switch and skin change is recorded; a car switch is
// loaded at once (its completion runs inside the call) unless holdLoads is set.
class ScreensTestLevel : public Engine::Behaviour, public Game::Screens::IScreensLevel {
 public:
  struct CarChange {
    std::string car;
    bool ommitUnlockedRestriction;
  };

  void ChangePlayerCar(std::string_view carName, bool ommitUnlockedRestriction, Loaded onLoaded) override {
    carChanges.push_back({std::string(carName), ommitUnlockedRestriction});
    if (holdLoads) {
      pendingLoads.push_back(std::move(onLoaded));
    } else if (onLoaded) {
      onLoaded();
    }
  }
  void ChangePlayerSkin(const std::shared_ptr<Game::Car::CarSkin>& skin) override { skinChanges.push_back(skin); }
  std::shared_ptr<Game::Car::CarSkin> SpecialSkin() const override { return specialSkin; }
  Engine::Event<>& PlayedEvent() override { return played; }
  void PlayMatch() override {
    ++matchesPlayed;
    played.Raise();
  }
  int LosesInRow() const override { return losesInRow; }
  bool IsStartCameraAnimating() const override { return cameraAnimating; }
  Utils::UI::Window* BoosterWindow() const override { return booster.Get(); }

  std::vector<CarChange> carChanges;
  std::vector<std::shared_ptr<Game::Car::CarSkin>> skinChanges;
  std::shared_ptr<Game::Car::CarSkin> specialSkin = std::make_shared<Game::Car::CarSkin>();
  Engine::Event<> played;
  int matchesPlayed = 0;
  int losesInRow = 0;
  bool cameraAnimating = false;
  Engine::Ref<Utils::UI::Window> booster;
  bool holdLoads = false;
  std::vector<Loaded> pendingLoads;
};

// A framework run (remote configuration from the test's "remote.json") with the advertising SDK over
// the desktop mediation when a test starts it, a hand-moved clock, and the smallest level the screens
// stand on: the duel's test level with a catalogue of cars, the player's profile, the car tiers and
// the screens' level.
class ScreensTest : public SdkTesting::SdkTest {
 protected:
  static constexpr const char* kCars[] = {"Digger", "Racer", "Hauler", "Buggy", "Pickup", "Tank"};

  // The advertisement rules start over on the test's clock (they note the time they start at).
  ScreensTest() { AdsConfig::ResetForNewProcess(); }

  // Starts the framework; with remote values, fetches them first so that they are ready.
  void StartRemote(const std::string& remoteJson = "") {
    if (!remoteJson.empty()) WriteRemote(remoteJson);
    StartUntilRemoteReady();
    if (!remoteJson.empty()) Fetch();
  }

  // The level, the catalogue (not yet created: the test fills it first) and the player.
  void MakeLevel() {
    auto& levelObject = Engine::SceneObject::Create("Level");
    duel = &levelObject.AddComponent<DuelTestLevel>();
    screens = &levelObject.AddComponent<ScreensTestLevel>();
    defaultSkin->name = "Stock";
    defaultSkin->type = Game::Car::CarSkin::Type::Default;
    duel->defaultSkin = defaultSkin;
    shopObject = &Engine::SceneObject::Create("Shop");
    shopObject->SetActive(false);
    shop = &shopObject->AddComponent<Game::Shop::LevelShop>();
    for (const char* name : kCars) {
      auto car = std::make_shared<Game::Car::CarLoadSetting>();
      car->uniqueName = name;
      shop->carsLoadSettings.push_back(car);
    }
    duel->shop = shop;
    auto& playerObject = Engine::SceneObject::Create("PlayerCar");
    playerObject.SetActive(false);
    player = &playerObject.AddComponent<Game::Player::PlayerFacade>();
    player->upgradesEconomyConfig = economy;
    playerObject.SetActive(true);
    duel->player = player;
    // Two cars per tier: Digger Racer | Hauler Buggy | Pickup Tank.
    auto& sorter = Engine::SceneObject::Create("Sorter").AddComponent<Game::Car::CarSorter>();
    sorter.tiers.resize(3);
    for (std::size_t i = 0; i < shop->carsLoadSettings.size(); ++i) {
      sorter.tiers[i / 2].loadSettings.push_back(shop->carsLoadSettings[i]);
    }
  }

  // Creates the catalogue (its start-up reads "shop_data" and the remote values).
  void CreateShop() { shopObject->SetActive(true); }

  std::shared_ptr<Game::Car::CarLoadSetting> Car(std::string_view name) const { return shop->FindCar(name); }

  Engine::ManualClock clock_{LocalTime(2024, 3, 7, 9, 5, 0)};
  std::shared_ptr<Game::Car::UpgradesEconomyConfig> economy = std::make_shared<Game::Car::UpgradesEconomyConfig>();
  std::shared_ptr<Game::Car::CarSkin> defaultSkin = std::make_shared<Game::Car::CarSkin>();
  DuelTestLevel* duel = nullptr;
  ScreensTestLevel* screens = nullptr;
  Engine::SceneObject* shopObject = nullptr;
  Game::Shop::LevelShop* shop = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
};

}  // namespace GameTesting
