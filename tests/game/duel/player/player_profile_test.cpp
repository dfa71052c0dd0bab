/*
 * Checks how the player's profile is loaded, changed and written back as JSON in the preference
 * store. The fixture starts a real framework run with a test level, a default skin and a three-car
 * shop. A test first puts stored records or prices in place, then calls MakePlayer, whose
 * activation reads them. After that it calls the player's own methods and compares three things:
 * the live getters, the events raised, and the record parsed back from the preferences. Prices or
 * records set after MakePlayer would come too late for that load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "game/content/driver_content.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/seams/game_screens.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/game_framework_fixture.h"

namespace {

using Engine::LogKind;
using Engine::Prefs;
using Engine::SceneObject;
using Game::Car::CarSkin;
using Game::Player::PlayerData;
using Game::Player::PlayerFacade;

// The record in use. The tests below expect a record under the older key to be moved here when
// this key is empty, and to be left alone when it is not.
constexpr const char* kSaveKey = "new_player_data";
constexpr const char* kOldKey = "player_data";

// The profile in a real framework run (the nickname comes from the localization), saved in the
// run's own preference file, with a test level that knows the default skin and the shop.
class PlayerProfileTest : public GameTesting::GameFrameworkTest {
 protected:
  // The localization is written before the framework starts, because a new profile takes its
  // nickname from the "player" term, here "Driver". The level, its default skin and the shop must
  // also exist before MakePlayer, since loading settles the owned cars and skins against them.
  PlayerProfileTest() {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"player": "Driver"}}})");
    StartUntilRemoteReady();
    auto& levelObject = SceneObject::Create("Level");
    level = &levelObject.AddComponent<GameTesting::DuelTestLevel>();
    defaultSkin->name = "Stock";
    defaultSkin->type = CarSkin::Type::Default;
    level->defaultSkin = defaultSkin;
    auto& shop = SceneObject::Create("Shop").AddComponent<Game::Shop::LevelShop>();
    // The order and the number both matter to the tests: "Digger" is the car a new profile starts
    // with, and a player who owns three cars counts as owning all of them.
    for (const char* name : {"Digger", "Racer", "Hauler"}) {
      auto car = std::make_shared<Game::Car::CarLoadSetting>();
      car->uniqueName = name;
      shop.carsLoadSettings.push_back(car);
    }
    level->shop = &shop;
  }

  // The object is inactive while the component is added, so the economy is already assigned when
  // activation runs the component's start-up and loads the profile. The level learns of the player
  // after that, so loading runs while level->player is not yet set to it.
  PlayerFacade& MakePlayer() {
    auto& object = SceneObject::Create("PlayerCar");
    object.SetActive(false);
    auto& player = object.AddComponent<PlayerFacade>();
    player.upgradesEconomyConfig = economy;
    object.SetActive(true);
    level->player = &player;
    return player;
  }

  static std::string Saved() { return Prefs::GetString(kSaveKey); }
  // A record that does not parse fails the test without stopping it. An empty PlayerData is
  // returned instead, so callers can compare fields without dereferencing an empty optional.
  static PlayerData SavedData() {
    auto data = PlayerData::Parse(Saved());
    EXPECT_TRUE(data.has_value()) << Saved();
    return data.value_or(PlayerData{});
  }
  static std::shared_ptr<CarSkin> Skin(const char* name, int price, CarSkin::Type type = CarSkin::Type::Color) {
    auto skin = std::make_shared<CarSkin>();
    skin->name = name;
    skin->price = price;
    skin->type = type;
    return skin;
  }
  // Counts entries whose kind and whole message both match; a message that merely contains the
  // text is not counted. Entries pile up over a test, so a loop that expects exactly one has to
  // clear the log between rounds.
  int Logged(LogKind kind, const std::string& text) const {
    int count = 0;
    for (const auto& entry : logs_.Entries()) count += entry.kind == kind && entry.message == text;
    return count;
  }

  // A plain pointer: the scene object holds the component, and the fixture just refers to it.
  GameTesting::DuelTestLevel* level = nullptr;
  std::shared_ptr<CarSkin> defaultSkin = std::make_shared<CarSkin>();
  // MakePlayer hands this same object to the player. Set its prices, or reset it to null, before
  // calling MakePlayer.
  std::shared_ptr<Game::Car::UpgradesEconomyConfig> economy = std::make_shared<Game::Car::UpgradesEconomyConfig>();
};

// The first record is written before the default skin is settled, so it has an empty selectedSkin
// and ownedSkins while the live player already has "Stock". The skin reaches the store with the
// next change, here AddGems, because a save writes the whole profile.
TEST_F(PlayerProfileTest, AFirstStartSavesANewProfileAndKeepsTheDefaultSkinForTheNextSave) {
  auto& player = MakePlayer();
  EXPECT_EQ(Saved(),
            R"({"nickname":"Driver","carName":"Digger","selectedSkin":"","cash":0,"gems":0,"unlockedLevel":0,)"
            R"("engineLevel":0,"tiresLevel":0,"bonusLevel":0,"completedLoopedLevels":0,"unlockedCars":["Digger"],)"
            R"("ownedSkins":[],"haveNewCar":false,"haveNewSkin":false})");
  EXPECT_EQ(player.DefaultNickName(), "Driver");
  EXPECT_EQ(player.OwnedSkins(), std::vector<std::string>{"Stock"});
  EXPECT_EQ(player.selectedSkin(), "Stock");
  EXPECT_FALSE(player.Enabled()) << "input is off until a match plays";

  player.AddGems(1);
  EXPECT_EQ(SavedData().ownedSkins, std::vector<std::string>{"Stock"});
  EXPECT_EQ(SavedData().selectedSkin, "Stock");

  player.Play();
  EXPECT_TRUE(player.Enabled());
  player.Restore();
  EXPECT_FALSE(player.Enabled());
}

TEST_F(PlayerProfileTest, ALoadedProfileTakesItsUpgradesAndOwnsTheDefaultCarAndItsSelectedCar) {
  // "Tank" is selected but missing from unlockedCars, and neither the default car "Digger" nor the
  // default skin "Stock" is listed. Loading therefore has to repair all three, appending the
  // defaults after the stored entries.
  Prefs::SetString(kSaveKey, R"({"nickname":"Ace","carName":"Tank","selectedSkin":"Ocean","cash":300,)"
                             R"("engineLevel":3,"tiresLevel":2,"bonusLevel":1,"unlockedCars":["Racer","Bus"],)"
                             R"("ownedSkins":["Ocean"]})");
  const std::string before = Saved();
  auto& player = MakePlayer();
  EXPECT_EQ(player.nickname(), "Ace");
  EXPECT_EQ(player.Cash(), 300);
  EXPECT_EQ(player.Upgrades().engine, 3);
  // The stored field tiresLevel is the boost upgrade of the live player.
  EXPECT_EQ(player.Upgrades().boost, 2);
  EXPECT_EQ(player.Upgrades().bonus, 1);
  EXPECT_EQ(player.unlockedCars(), (std::vector<std::string>{"Racer", "Bus", "Digger"}));
  EXPECT_EQ(player.carName(), "Racer") << "a selected car that is not owned becomes the first owned car";
  EXPECT_EQ(player.selectedSkin(), "Ocean");
  EXPECT_EQ(player.OwnedSkins(), (std::vector<std::string>{"Ocean", "Stock"}));
  EXPECT_EQ(Saved(), before) << "the settled values wait for the next change";

  // Any change writes the full profile, so this one also stores the repaired car and car list: 300
  // - 50 = 250.
  player.AddCash(-50);
  const PlayerData saved = SavedData();
  EXPECT_EQ(saved.cash, 250);
  EXPECT_EQ(saved.carName, "Racer");
  EXPECT_EQ(saved.unlockedCars, (std::vector<std::string>{"Racer", "Bus", "Digger"}));
  EXPECT_EQ(saved.engineLevel, 3);
  EXPECT_EQ(saved.tiresLevel, 2);
}

TEST_F(PlayerProfileTest, AnOlderRecordMovesToTheNewKeyButNeverOverANewerOne) {
  const std::string older = R"({"nickname":"Old","cash":70,"unlockedCars":["Digger"]})";
  const std::string newer = R"({"nickname":"New","cash":900,"unlockedCars":["Digger"]})";
  const std::string bothWarning =
      "Saved profiles \"player_data\" and \"new_player_data\" both exist; \"new_player_data\" is used and "
      "\"player_data\" is left as it is.";
  {
    Prefs::SetString(kOldKey, older);
    auto& player = MakePlayer();
    EXPECT_EQ(player.nickname(), "Old");
    EXPECT_EQ(player.Cash(), 70);
    // The text is moved unchanged, not parsed and written again: fields absent from the older
    // record are still absent under the new key.
    EXPECT_EQ(Saved(), older);
    EXPECT_FALSE(Prefs::HasKey(kOldKey));
    Engine::Destroy(player.GameObject());
    // Destruction takes effect at the end of the frame, so one frame is stepped to remove the
    // first player before the second is made.
    world_.StepFrames(1, 0.02);
  }
  {
    Prefs::SetString(kOldKey, older);
    Prefs::SetString(kSaveKey, newer);
    auto& player = MakePlayer();
    EXPECT_EQ(player.nickname(), "New");
    EXPECT_EQ(player.Cash(), 900);
    EXPECT_EQ(Prefs::GetString(kOldKey), older) << "the older record stays where it is";
    EXPECT_EQ(Saved(), newer);
    EXPECT_EQ(Logged(LogKind::Warning, bothWarning), 1);
  }
}

TEST_F(PlayerProfileTest, ARecordThatDoesNotParseIsKeptBesideItsKeyBeforeThePlayerStartsAsNew) {
  struct Case {
    const char* key;
    const char* damagedKey;
    const char* text;
  };
  // Three ways to fail: JSON that is cut off, a field of the wrong type, and valid JSON whose top
  // level is an array instead of an object. The last one is stored under the older key, whose copy
  // gets a name of its own.
  const Case cases[] = {
      {kSaveKey, "new_player_data_damaged", "{\"cash\": 12"},
      {kSaveKey, "new_player_data_damaged", R"({"cash": "lots"})"},
      {kOldKey, "player_data_damaged", "[\"Digger\"]"},
  };
  for (const auto& c : cases) {
    // Clears the profile and the damaged copy left by the previous case, so the copy checked below
    // must come from this one.
    Prefs::DeleteAll();
    Prefs::SetString(c.key, c.text);
    auto& player = MakePlayer();
    EXPECT_EQ(Prefs::GetString(c.damagedKey), c.text) << c.key;
    EXPECT_EQ(player.nickname(), "Driver");
    EXPECT_EQ(SavedData().carName, "Digger") << "a new profile is saved after the copy";
    EXPECT_FALSE(Prefs::HasKey(kOldKey));
    EXPECT_EQ(Logged(LogKind::Error, std::string("Saved record \"") + c.key +
                                         "\" does not parse; it was kept as \"" + c.damagedKey +
                                         "\" and is read as new."),
              1)
        << c.key;
    Engine::Destroy(player.GameObject());
    world_.StepFrames(1, 0.02);
    // The first two cases log the same message, so without this the second would count two
    // entries.
    logs_.Clear();
  }

  // A later damaged record replaces the earlier copy.
  Prefs::SetString(kSaveKey, "second damage");
  MakePlayer();
  EXPECT_EQ(Prefs::GetString("new_player_data_damaged"), "second damage");
}

// The events carry the new total, not the amount added: +120 and then -20 announce 120 and 100. A
// price equal to the cash is affordable, so 100 passes and 101 does not.
TEST_F(PlayerProfileTest, CashAndGemsAreSavedAtOnceAndAnnounceTheNewTotal) {
  auto& player = MakePlayer();
  std::vector<int> cash;
  std::vector<int> gems;
  player.CashChanged += [&](int total) { cash.push_back(total); };
  player.GemsChanged += [&](int total) { gems.push_back(total); };
  player.AddCash(120);
  player.AddCash(-20);
  player.AddGems(5);
  EXPECT_EQ(cash, (std::vector<int>{120, 100}));
  EXPECT_EQ(gems, std::vector<int>{5});
  EXPECT_EQ(SavedData().cash, 100);
  EXPECT_EQ(SavedData().gems, 5);
  EXPECT_TRUE(player.CanAfford(100));
  EXPECT_FALSE(player.CanAfford(101));
}

// An upgrade costs its minimum price times the level being bought. From 350 cash the engine takes
// 100 and then 200, leaving 50, so the third level at 300 is refused.
TEST_F(PlayerProfileTest, UpgradesArePaidOnTheirLadderUnlessAVideoPaidForThem) {
  economy->engine.minPrice = 100;
  economy->boost.minPrice = 150;
  economy->bonus.minPrice = 40;
  auto& player = MakePlayer();
  std::vector<int> announced;
  player.CashChanged += [&](int total) { announced.push_back(total); };
  player.AddCash(350);
  // Drops the announcement of the 350 cash added above.
  announced.clear();

  // One purchase and the state expected after it. Cash and levels are running totals, so a row
  // depends on the rows before it and the order cannot be changed freely.
  struct Step {
    void (PlayerFacade::*buy)(bool);
    bool forAdWatched;
    int cashAfter;
    int engine, boost, bonus;
    bool announced;
  };
  const Step steps[] = {
      {&PlayerFacade::BuyEngine, false, 250, 1, 0, 0, true},  // 100 x 1
      {&PlayerFacade::BuyEngine, false, 50, 2, 0, 0, true},   // 100 x 2
      {&PlayerFacade::BuyEngine, false, 50, 2, 0, 0, false},  // 300 is too much
      {&PlayerFacade::BuyEngine, true, 50, 3, 0, 0, true},    // a video pays
      {&PlayerFacade::BuyBoost, false, 50, 3, 0, 0, false},   // 150 is too much
      {&PlayerFacade::BuyBonus, false, 10, 3, 0, 1, true},    // 40 x 1
      {&PlayerFacade::BuyBoost, true, 10, 3, 1, 1, true},
  };
  for (const auto& step : steps) {
    announced.clear();
    (player.*step.buy)(step.forAdWatched);
    EXPECT_EQ(player.Cash(), step.cashAfter);
    EXPECT_EQ(player.Upgrades().engine, step.engine);
    EXPECT_EQ(player.Upgrades().boost, step.boost);
    EXPECT_EQ(player.Upgrades().bonus, step.bonus);
    // A purchase paid by a video still announces the cash, although the total is unchanged; a
    // refused purchase announces nothing.
    EXPECT_EQ(announced, step.announced ? std::vector<int>{step.cashAfter} : std::vector<int>{});
    const PlayerData saved = SavedData();
    EXPECT_EQ(saved.engineLevel, step.engine);
    EXPECT_EQ(saved.tiresLevel, step.boost);
    EXPECT_EQ(saved.bonusLevel, step.bonus);
    EXPECT_EQ(saved.cash, step.cashAfter);
  }
  // The levels are now 3, 1 and 1, so the next prices are 100 x 4, 150 x 2 and 40 x 2.
  EXPECT_EQ(player.EngineUpgradePrice(), 400);
  EXPECT_EQ(player.BoostUpgradePrice(), 300);
  EXPECT_EQ(player.BonusUpgradePrice(), 80);
}

TEST_F(PlayerProfileTest, WithoutAnEconomyTheLaddersKeepTheirCodeDefaults) {
  // The player gets a null economy and must still price its upgrades. The purchase below counts as
  // paid by a video because a new profile has no cash.
  economy.reset();
  auto& player = MakePlayer();
  EXPECT_EQ(player.EngineUpgradePrice(), 100);
  player.BuyEngine(true);
  EXPECT_EQ(player.EngineUpgradePrice(), 200);
}

TEST_F(PlayerProfileTest, SkinsAreBoughtOnceAndOnlyWithTheirPrice) {
  auto& player = MakePlayer();
  player.AddCash(250);
  int announcements = 0;
  player.CashChanged += [&](int) { ++announcements; };
  const auto crimson = Skin("Crimson", 200);
  const auto ocean = Skin("Ocean", 350);

  player.BuySkin(*ocean, false);
  EXPECT_FALSE(player.IsSkinOwned(*ocean)) << "too little cash";
  EXPECT_EQ(announcements, 0);

  player.BuySkin(*crimson, false);
  EXPECT_TRUE(player.IsSkinOwned(*crimson));
  EXPECT_TRUE(player.HaveNewSkin());
  EXPECT_EQ(player.Cash(), 50);
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(SavedData().ownedSkins, (std::vector<std::string>{"Stock", "Crimson"}));

  // The whole text is compared, so buying an owned skin again, with cash or a video, must leave
  // every stored field as it was.
  const std::string saved = Saved();
  player.BuySkin(*crimson, false);
  player.BuySkin(*crimson, true);
  EXPECT_EQ(player.Cash(), 50) << "an owned skin costs nothing";
  EXPECT_EQ(announcements, 1);
  EXPECT_EQ(Saved(), saved);

  player.BuySkin(*ocean, true);
  EXPECT_TRUE(player.IsSkinOwned("Ocean"));
  EXPECT_EQ(player.Cash(), 50) << "a video pays for it";
  EXPECT_EQ(announcements, 2);

  EXPECT_FALSE(player.IsSkinSelected(*ocean));
  player.ChangeSkin(*ocean);
  EXPECT_TRUE(player.IsSkinSelected(*ocean));
  EXPECT_EQ(SavedData().selectedSkin, "Ocean");
  player.ChangeSkin("Crimson");
  EXPECT_TRUE(player.IsSkinSelected(*crimson));
}

// Ownership of a special skin is looked up by a name built from the selected car, "Special_Digger"
// here. The same CarSkin object therefore stops being owned once the car changes to "Racer".
TEST_F(PlayerProfileTest, TheSpecialSkinIsNamedAfterTheSelectedCar) {
  auto& player = MakePlayer();
  const auto special = Skin("Special", 0, CarSkin::Type::Special);
  EXPECT_EQ(player.GetSkinName(*special), "Special_Digger");
  EXPECT_EQ(PlayerFacade::GetSpecialSkinName("Tank"), "Special_Tank");
  EXPECT_FALSE(player.IsSpecialSkinUnlocked("Digger"));

  std::vector<int> announced;
  player.CashChanged += [&](int total) { announced.push_back(total); };
  Game::Car::CarLoadSetting digger;
  digger.uniqueName = "Digger";
  player.UnlockSpecialSkin(digger);
  player.UnlockSpecialSkin(digger);
  EXPECT_TRUE(player.IsSpecialSkinUnlocked("Digger"));
  EXPECT_TRUE(player.IsSkinOwned(*special));
  EXPECT_TRUE(player.HaveNewSkin());
  EXPECT_EQ(announced, std::vector<int>{0}) << "announced once, with the unchanged cash";

  player.ChangeCar("Racer");
  EXPECT_EQ(SavedData().carName, "Racer");
  EXPECT_FALSE(player.IsSkinOwned(*special)) << "Racer's special paint is another skin";
}

TEST_F(PlayerProfileTest, NewCarsRaiseTheNewCarFlagUntilTheGarageShowsThem) {
  auto& player = MakePlayer();
  Game::Car::CarLoadSetting racer;
  racer.uniqueName = "Racer";
  EXPECT_FALSE(player.IsCarOwned(racer));
  player.AddCar(racer);
  EXPECT_TRUE(player.IsCarOwned("Racer"));
  EXPECT_TRUE(player.HaveNewCar());
  EXPECT_EQ(SavedData().unlockedCars, (std::vector<std::string>{"Digger", "Racer"}));
  EXPECT_FALSE(player.IsAllCarsUnlocked());

  // Adding an owned car again must not create a duplicate, since the all-cars check compares the
  // count with the shop's: "Hauler" makes it three of three.
  player.AddCar("Racer");
  EXPECT_EQ(player.unlockedCars().size(), 2u);
  player.AddCar("Hauler");
  EXPECT_TRUE(player.IsAllCarsUnlocked()) << "as many cars as the shop has";

  // The player listens for this signal; raising it clears the flag and saves the profile, with no
  // garage screen present.
  Game::ScreenSignals::OnCarsAndSkinsShowed.Raise();
  EXPECT_FALSE(player.HaveNewCar());
  EXPECT_FALSE(SavedData().haveNewCar);

  player.SetNickname("Speedy");
  EXPECT_EQ(SavedData().nickname, "Speedy");
}

TEST_F(PlayerProfileTest, LevelUpCompletesTheCurrentOpponentAndSavesBeforeItIsAnnounced) {
  auto& player = MakePlayer();
  // Both start at -1, a value the handler cannot leave behind on success, so the test also fails
  // if the event is not raised.
  int completedWhenAnnounced = -1;
  int savedLevelWhenAnnounced = -1;
  // Reads the level and the store from inside the event, which shows that both were updated before
  // listeners were told.
  player.LevelUped += [&] {
    completedWhenAnnounced = level->completedOpponents;
    savedLevelWhenAnnounced = SavedData().unlockedLevel;
  };
  player.LevelUp();
  EXPECT_EQ(player.unlockedLevel(), 1);
  EXPECT_EQ(completedWhenAnnounced, 1);
  EXPECT_EQ(savedLevelWhenAnnounced, 1);
}

TEST_F(PlayerProfileTest, TheDriverContentPutsTheProfileOnThePlayersCarWithItsSceneValues) {
  auto& car = SceneObject::Create("PlayerCar");
  car.SetActive(false);
  // The car is still inactive here, so the scene values can be checked before activation loads the
  // profile and uses them.
  auto& player = Game::Content::AddPlayerDriver(car);
  EXPECT_EQ(player.defaultCar, "Digger");
  EXPECT_EQ(player.playerDefaultNicknameLocaleKey, "player");
  car.SetActive(true);
  EXPECT_EQ(&player.GameObject(), &car);
  EXPECT_FALSE(player.Enabled());
  EXPECT_EQ(SavedData().nickname, "Driver");
}

}  // namespace
