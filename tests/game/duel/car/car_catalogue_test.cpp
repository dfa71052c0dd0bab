/*
 * Checks the shop's catalogue of cars and skins as shipped: its order and lookups, the upgrade
 * record that each car keeps in the prefs, and the remote values laid over the shipped ones. The
 * fixture copies the shipped cars into the run's own resources folder, and StartWithRemote then
 * writes the remote values, starts the framework, fetches and loads the catalogue, in that order.
 * Upgrades are bought through a CarObject that holds a car's load setting. Loading the same
 * setting again stands for a new process, as it reads the record back from the prefs.
 */
#include "game/duel/car/level_shop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "engine/core/app_paths.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "tests/game/game_framework_fixture.h"

namespace {

using Game::Car::CarLoadSetting;
using Game::Car::CarSkin;

// The shipped catalogue in a real framework run, remote values from "remote.json".
class CarCatalogueTest : public GameTesting::GameFrameworkTest {
 protected:
  // The run's resources folder is its own; the shipped catalogue is copied into it.
  CarCatalogueTest() {
    const auto runResources = root_ / "resources";
    // Clearing the override makes DataPath give the shipped folder. That path has to be read
    // before the override is set again, or source and target of the copy would be the same folder.
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath() / "Cars";
    Engine::AppPaths::SetResourcesDirectory(runResources);
    std::filesystem::copy(shipped, runResources / "Cars", std::filesystem::copy_options::recursive);
  }

  // Has to be the first call of each test: the remote values must be written before the framework
  // starts, and the catalogue is loaded only after they have been fetched.
  void StartWithRemote(const std::string& remote) {
    WriteRemote(remote);
    StartUntilRemoteReady();
    Fetch();
    shop.LoadCatalogue();
  }

  // Members are initialised before the constructor's body runs, so the shop exists before the
  // resources are copied and its catalogue has to be loaded later.
  Game::Shop::LevelShop& shop = Engine::SceneObject::Create("Shop").AddComponent<Game::Shop::LevelShop>();
};

TEST_F(CarCatalogueTest, TheCatalogueKeepsItsOrderAndFindsCarsByUniqueName) {
  StartWithRemote("{}");
  std::vector<std::string> names;
  for (const auto& car : shop.carsLoadSettings) names.push_back(car->uniqueName);
  EXPECT_EQ(names, (std::vector<std::string>{"Digger", "Racer", "Hauler", "Buggy", "Pickup", "Tractor", "Bus",
                                              "Bulldozer", "Monster", "Tank"}));
  for (const auto& car : shop.carsLoadSettings) {
    EXPECT_EQ(car->path, "Cars/Models/" + car->uniqueName) << "each car's own model";
  }
  // The lookup hands out the catalogue's own entry, not a copy, so a change made through it is
  // seen by whoever holds the same car.
  EXPECT_EQ(shop.FindCar("Racer"), shop.carsLoadSettings[1]);
  EXPECT_EQ(shop.FindCar("Racer")->path, "Cars/Models/Racer");
  // Names are matched with their case, and an unknown name gives null.
  EXPECT_EQ(shop.FindCar("racer"), nullptr);
  EXPECT_EQ(shop.FindSkin("Ocean")->price, 350);
  EXPECT_EQ(shop.FindSkin("Striped")->priceType, CarSkin::PriceType::Gems);
}

TEST_F(CarCatalogueTest, PerCarRecordsLiveUnderTheirObjectNameAndCountTheRemoteUpgradePower) {
  StartWithRemote(R"({"car_engine_upgrade_power": "3"})");
  auto digger = shop.FindCar("Digger");
  EXPECT_EQ(digger->DataKey(), "DiggerDataName");
  EXPECT_EQ(digger->GetData().engineAddLevel, 0);
  EXPECT_FALSE(digger->CanBeUnlockedByVideo());

  Game::Car::CarObject& car = Engine::SceneObject::Create("Model").AddComponent<Game::Car::CarObject>();
  // The model writes its upgrades through this shared setting, so the digger pointer sees them
  // without loading anything again.
  car.SetLoadSetting(digger);
  car.UpdgradeEngineLevel();
  car.UpdgradeEngineLevel();
  car.UpgradeBoostLevel();
  digger->SetCanBeUnlockedByVideo(true);
  // Each change saves the whole record. The text is compared exactly, so the order of the keys
  // counts too.
  EXPECT_EQ(Engine::Prefs::GetString("DiggerDataName"),
            R"({"canUnlockByVideo":true,"engineAddLevel":2,"boostAddLevel":1})");
  EXPECT_EQ(digger->EngineLevel(), 1 + 2);
  // The remote power multiplies only the bought levels: 1 + 2 * 3 = 7. The boost level below has
  // no remote value, so it gives 1 + 1 * 2 = 3.
  EXPECT_EQ(digger->EffectiveEngineLevel(), 1 + 6);
  EXPECT_EQ(digger->EffectiveBoostLevel(), 1 + 2) << "the bonus power keeps its default of 2";

  // A fresh process reads the record back.
  auto again = CarLoadSetting::Load("Cars/Settings/Digger");
  EXPECT_EQ(again->BoostLevel(), 2);
  EXPECT_TRUE(again->CanBeUnlockedByVideo());

  // Twenty more purchases would bring the level to 1 + 2 + 20 = 23, but it stops at the maximum.
  for (int i = 0; i < 20; ++i) car.UpdgradeEngineLevel();
  EXPECT_EQ(digger->EngineLevel(), Game::Car::CarObject::MaxEngineLevel);
}

// A record that does not read as a whole is copied aside (the latest damaged text wins) before a
// later save could overwrite it; the car then starts without upgrades.
TEST_F(CarCatalogueTest, ABrokenSavedRecordIsKeptAsideAndTheCarStartsWithoutUpgrades) {
  StartWithRemote("{}");
  struct Case {
    const char* saved;
    bool damaged;
    int engineAddLevel;
  };
  // One field of the wrong type spoils the whole record, even when the others read well.
  // 4294967296 is 2 to the power of 32, too large for a 32-bit integer, and counts as damage
  // instead of wrapping to 0. Missing fields take their defaults, and unknown ones are ignored.
  const Case cases[] = {
      {"not json", true, 0},
      {"[1,2]", true, 0},
      {R"({"engineAddLevel":"4","boostAddLevel":1})", true, 0},
      {R"({"engineAddLevel":4})", false, 4},
      {R"({"engineAddLevel":4294967296})", true, 0},
      {R"({"canUnlockByVideo":1})", true, 0},
      {R"({"engineAddLevel":2,"paintJob":"red"})", false, 2},
  };
  const std::string copyKey = "RacerDataName_damaged";
  for (const auto& c : cases) {
    // The copy outlives the cases, so a sound record has to leave the text of the last damaged one
    // in place. After the row with a plain 4, the copy still holds the row with "4" in quotes.
    const std::string before = Engine::Prefs::GetString(copyKey);
    const auto errorsBefore = logs_.Count(Engine::LogKind::Error);
    Engine::Prefs::SetString("RacerDataName", c.saved);
    auto racer = CarLoadSetting::Load("Cars/Settings/Racer");
    EXPECT_EQ(racer->GetData().engineAddLevel, c.engineAddLevel) << c.saved;
    EXPECT_EQ(Engine::Prefs::GetString("RacerDataName"), c.saved) << "nothing saved is overwritten by a read";
    EXPECT_EQ(Engine::Prefs::GetString(copyKey), c.damaged ? std::string(c.saved) : before) << c.saved;
    EXPECT_EQ(logs_.Count(Engine::LogKind::Error), errorsBefore + (c.damaged ? 1 : 0)) << c.saved;
  }
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Error, "\"RacerDataName\""));

  // Buying an upgrade saves over the damaged text only once it has been kept.
  Engine::Prefs::SetString("RacerDataName", "{broken");
  // This load is what sets the damaged text aside, so it has to come before the purchase that
  // overwrites the record.
  auto racer = CarLoadSetting::Load("Cars/Settings/Racer");
  Game::Car::CarObject& car = Engine::SceneObject::Create("Model").AddComponent<Game::Car::CarObject>();
  car.SetLoadSetting(racer);
  car.UpdgradeEngineLevel();
  EXPECT_EQ(Engine::Prefs::GetString(copyKey), "{broken");
  EXPECT_EQ(Engine::Prefs::GetString("RacerDataName"), R"({"canUnlockByVideo":false,"engineAddLevel":1,"boostAddLevel":0})");
}

TEST_F(CarCatalogueTest, RemoteSkinPricesAndAdFlagsWinOverTheShippedOnesWhenTheyParse) {
  // The value of skins_prices is itself JSON inside a string, hence the escaped quotes. The ad
  // flag is accepted both as the text "True" and as a JSON true.
  StartWithRemote(R"({"skins_prices": "{\"Crimson\": {\"price\": 120, \"canBeUnlockedByAd\": \"True\"},)"
                  R"( \"Ocean\": {\"price\": \"cheap\", \"canBeUnlockedByAd\": \"maybe\"},)"
                  R"( \"Default\": {\"price\": -1, \"canBeUnlockedByAd\": \"True\"},)"
                  R"( \"Special_Racer\": {\"price\": -300},)"
                  R"( \"Special_Digger\": {\"price\": 42, \"canBeUnlockedByAd\": true}}"})");
  Game::Car::CarObject& model = Engine::SceneObject::Create("Model").AddComponent<Game::Car::CarObject>();
  // The special skin falls back to the price and flag of the player's model, so these values
  // differ from the remote ones to show which of the two was used.
  model.specialSkinPrice = 900;
  model.specialSkinCanBeUnlockedByAd = false;

  struct Case {
    const char* skin;
    const char* selectedCar;
    int price;
    bool byAd;
  };
  const Case cases[] = {
      {"Crimson", "Racer", 120, true},     // remote over shipped 200 / false
      {"Ocean", "Racer", 350, true},       // unparsable remote values: shipped
      {"Striped", "Racer", 5, false},      // no remote entry
      {"Special", "Digger", 42, true},     // the special skin of Digger only
      {"Special", "Racer", 900, false},    // a negative remote price, another car's: its model's values
      {"Default", "Racer", 0, true},       // a negative remote price reads as absent; the flag still counts
  };
  for (const auto& c : cases) {
    auto skin = shop.FindSkin(c.skin);
    ASSERT_NE(skin, nullptr) << c.skin;
    // Price and ad flag depend on the car the player has selected, because the special skin has a
    // separate remote entry for each car.
    const CarSkin::PlayerCar player{c.selectedCar, &model};
    EXPECT_EQ(skin->Price(player), c.price) << c.skin << " on " << c.selectedCar;
    EXPECT_EQ(skin->CanBeBoughtByAd(player), c.byAd) << c.skin << " on " << c.selectedCar;
  }
  // The remote entry's key joins the skin's name and the car's, which is how the price of 42
  // reaches Digger and no other car.
  EXPECT_EQ(shop.FindSkin("Special")->SkinName("Digger"), "Special_Digger");
}

}  // namespace
