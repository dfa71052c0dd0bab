/*
 * Exercises the debug panel: when it is kept, which choices it stores, and what its unlock and
 * wipe commands do to the profile. The tests compare the live player, the saved records and the
 * level's own objects, because several commands are meant to change one of these and leave another
 * alone. The window is either assembled by hand in an inactive object or built along with the shop
 * windows; in both cases the level and the shop are made first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/prefabs.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/content/shop_windows.h"
#include "game/duel/level/configs_container.h"
#include "game/duel/level/level_config.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/maps_loader.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "game/duel/map/map_config.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_data.h"
#include "game/foundation/controller/game_controller.h"
#include "game/screens/debug/debug_window.h"
#include "sdk/ads/rules/ads_config.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using Game::Level::DebugWindow;
using Velmora::Privacy::ConsentStatus;
using Velmora::Privacy::ConsentType;

// Parses the profile as stored, so that a change held in the live player alone can be told from
// one that was saved. The result is empty when nothing readable is stored, so a caller that
// dereferences it at once relies on an earlier save.
std::optional<Game::Player::PlayerData> SavedProfile() {
  return Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
}

class DebugWindowTest : public GameTesting::ScreensTest {
 protected:
  // The skins are added between the level and the shop, so CreateShop finds the list already
  // filled.
  void Start(const std::string& remote = "") {
    StartRemote(remote);
    MakeLevel();
    for (const char* name : {"Red", "Stripes"}) {
      auto skin = std::make_shared<Game::Car::CarSkin>();
      skin->name = name;
      shop->shopSkins.push_back(skin);
    }
    CreateShop();
  }

  // The object stays inactive while its fields are filled in, so the window does not wake before
  // it has its panel and its flag. Otherwise the choice to keep or remove the panel could be made
  // without them.
  DebugWindow& MakeWindow(bool ignoreRemote = false) {
    auto& object = Engine::SceneObject::Create("Debug");
    object.SetActive(false);
    auto& window = object.AddComponent<DebugWindow>();
    auto& panel = Engine::SceneObject::Create("Panel");
    panel.Transform().SetParent(&object.Transform(), false);
    window.debugObject = &panel;
    window.ignoreRemoteConfig = ignoreRemote;
    object.SetActive(true);
    window.Initialize();
    Step(1);
    return window;
  }

  // The image is required, because the highlight of a choice is a colour set on it.
  Engine::Button& MakeButton(const char* name) {
    auto& object = Engine::SceneObject::Create(name);
    object.AddComponent<Engine::Image>();
    return object.AddComponent<Engine::Button>();
  }
};

TEST_F(DebugWindowTest, ThePanelStaysOnlyForAnExactRemoteTrueOrTheSceneFlag) {
  struct Case {
    const char* remote;
    bool ignoreRemote;
    bool kept;
  };
  const Case cases[] = {
      {"", false, false},  // no remote configuration ready
      {"", true, true},
      {R"({"GAME_DEBUG": "TRUE"})", false, true},
      {R"({"GAME_DEBUG": "true"})", false, false},
      {R"({"GAME_DEBUG": " TRUE"})", false, false},
      {R"({"OTHER": "TRUE"})", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.remote) + (c.ignoreRemote ? " forced" : ""));
    // Each case must start without the remote configuration of the one before, so the SDK core and
    // the game's process state are cleared before Start runs again.
    Velmora::Core::ShutDown(true);
    Velmora::Core::Reset();
    ForgetGameProcess();
    Start(c.remote);
    auto& window = MakeWindow(c.ignoreRemote);
    EXPECT_EQ(static_cast<bool>(window.debugObject), c.kept);
  }
}

TEST_F(DebugWindowTest, ChoicesAreSavedAsOneRecordAndHighlighted) {
  Start();
  auto& window = MakeWindow(true);
  auto map = std::make_shared<Game::Gameplay::Level::Maps::MapConfig>();
  map->mapName = "Canyon";
  auto& mapA = MakeButton("MapA");
  auto& mapB = MakeButton("MapB");
  // The first choice writes the whole record, with the car still empty and both flags false.
  window.OnMapButtonClicked(map, &mapA);
  EXPECT_EQ(Engine::Prefs::GetString(DebugWindow::DataKey),
            R"({"isMapShouldBeSelectedByDefault":false,"isOpponentShouldBeSelectedByDefault":false,)"
            R"("selectedMap":"Canyon","selectedCar":""})");
  // The highlight goes by button, not by map: the same map chosen through B turns A back to white.
  window.OnMapButtonClicked(map, &mapB);
  EXPECT_EQ(mapA.GameObject().GetComponent<Engine::Image>()->color, Engine::Color::White());
  EXPECT_EQ(mapB.GameObject().GetComponent<Engine::Image>()->color, Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));

  auto& carObject = Engine::SceneObject::Create("Racer");
  carObject.SetActive(false);
  auto& car = carObject.AddComponent<Game::Car::CarObject>();
  const std::string carBefore = player->carName();
  // The car is recorded by its object's name, "Racer". The map chosen earlier must survive in the
  // record when the car is added.
  window.OnCarClicked(car, &MakeButton("Car"));
  const auto saved = DebugWindow::DebugData::Parse(Engine::Prefs::GetString(DebugWindow::DataKey));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->selectedMap, "Canyon");
  EXPECT_EQ(saved->selectedCar, "Racer");
  EXPECT_EQ(player->carName(), carBefore) << "the player's car is not changed";

  // Read back at start-up, not applied; a record that is not one is reported and ignored.
  EXPECT_EQ(window.Load()->selectedCar, "Racer");
  EXPECT_TRUE(window.selectedMap == "Canyon");
  // A number where text is expected makes the record unreadable. Clearing the log first ties the
  // warning to this Load.
  Engine::Prefs::SetString(DebugWindow::DataKey, R"({"selectedMap": 5})");
  logs_.Clear();
  EXPECT_FALSE(window.Load());
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "debug_data"));
}

// The unlocks change the profile in memory only: a restart without another change finds the saved
// lists; the next change that saves keeps them.
TEST_F(DebugWindowTest, UnlocksWaitForTheNextSave) {
  Start();
  auto& window = MakeWindow(true);
  const auto savedCars = SavedProfile()->unlockedCars;
  const auto savedSkins = SavedProfile()->ownedSkins;
  window.UnlockAllCars();
  window.UnlockAllSkin();
  EXPECT_EQ(player->unlockedCars(), (std::vector<std::string>(std::begin(kCars), std::end(kCars))));
  // The expected order is the shop's skins first, then a special skin for each catalogue car, as
  // in "Special_Racer".
  std::vector<std::string> skins = {"Red", "Stripes"};
  for (const char* car : kCars) skins.push_back(std::string("Special_") + car);
  EXPECT_EQ(player->OwnedSkins(), skins);
  EXPECT_EQ(SavedProfile()->unlockedCars, savedCars);
  EXPECT_EQ(SavedProfile()->ownedSkins, savedSkins);

  int announced = -1;
  player->CashChanged += [&](int cash) { announced = cash; };
  const int cash = player->Cash();
  // Adding cash saves the whole profile, so the unlocks waiting in memory are written along with
  // the new balance.
  window.AddCash(250);
  EXPECT_EQ(announced, cash + 250);
  EXPECT_EQ(SavedProfile()->cash, cash + 250);
  EXPECT_EQ(SavedProfile()->unlockedCars, player->unlockedCars());
  EXPECT_EQ(SavedProfile()->ownedSkins, skins);
}

// The panel as the gameplay scene builds it: a button for each map of the level chain and of the
// championship, each once, and for each catalogue car. A map's button loads that map into the
// loader's debug slot at once, in place of the maps on show, and remembers it; a car's button
// remembers the car's model and leaves the player's car as it is.
TEST_F(DebugWindowTest, TheBuiltPanelOffersTheScenesMapsAndCarsAndActsOnTheChosenOnes) {
  using Game::Gameplay::Level::Maps::MapConfig;
  Start();
  // The saved car name is expected to come from the last part of this path.
  shop->carsLoadSettings[1]->path = "Cars/Models/Racer";
  // Each map gets an empty prefab under its path, which lets a loader finish without real content.
  const auto map = [](const char* name) {
    auto config = std::make_shared<MapConfig>();
    config->mapName = name;
    config->mapPath = std::string("Maps/Debug/") + name;
    Engine::Prefabs::Register(config->mapPath, [](Engine::SceneObject&) {});
    return config;
  };
  const auto canyon = map("Canyon");
  const auto harbor = map("Harbor");
  const auto arena = map("Arena");
  auto& levels = Engine::SceneObject::Create("Levels");
  levels.SetActive(false);
  // Canyon appears twice in the chain and Harbor again in the championship, yet the panel must
  // offer three buttons in order of first appearance: Canyon, Harbor, Arena. The parent is
  // switched on after its children and container are in place, so the container wakes with the
  // levels already under it.
  for (const auto& config : {canyon, harbor, canyon}) {
    auto& level = Engine::SceneObject::Create("Level").AddComponent<Game::Level::LevelConfig>();
    level.Transform().SetParent(&levels.Transform(), false);
    level.SetMapConfig(config);
  }
  levels.AddComponent<Game::Level::ConfigsContainer>();
  levels.SetActive(true);
  auto& championship = Engine::SceneObject::Create("Championship").AddComponent<Game::Level::SpecialLevelConfig>();
  championship.specialMaps = {arena, harbor};

  auto& maps = Engine::SceneObject::Create("Maps");
  maps.SetActive(false);
  auto& loader = maps.AddComponent<Game::Level::MapsLoader>();
  auto& shown = Engine::SceneObject::Create("Slot").AddComponent<Utils::ResourceObjectLoader>();
  loader.mapLoaders.emplace_back(&shown);
  loader.debugLoader = &Engine::SceneObject::Create("DebugSlot").AddComponent<Utils::ResourceObjectLoader>();
  maps.SetActive(true);
  // A map has to be on show first, or nothing would prove that choosing a debug map hides it.
  shown.Load(harbor->mapPath, nullptr, nullptr);
  ASSERT_TRUE(StepUntil([&] { return shown.IsLoaded(); }));

  auto& canvas = Engine::SceneObject::Create("Canvas");
  Game::Content::AddShopWindows(canvas, true);
  Step(1);
  auto* window = Engine::FindObjectOfType<DebugWindow>(true);
  ASSERT_NE(window, nullptr);
  const auto names = [](const std::vector<Engine::Ref<Engine::Button>>& buttons) {
    std::vector<std::string> out;
    for (const auto& button : buttons) out.push_back(button ? button->GameObject().Name() : "<gone>");
    return out;
  };
  EXPECT_EQ(names(window->mapButtons), (std::vector<std::string>{"Canyon", "Harbor", "Arena"}));
  EXPECT_EQ(names(window->carButtons), (std::vector<std::string>(std::begin(kCars), std::end(kCars))));

  const auto image = [](const Engine::Ref<Engine::Button>& button) { return button->GameObject().GetComponent<Engine::Image>(); };
  const Engine::Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  window->mapButtons[0]->Press();
  // Loading ends some steps after the press, so the loaded object can be examined only once this
  // wait succeeds.
  ASSERT_TRUE(StepUntil([&] { return loader.debugLoader->IsLoaded(); }));
  Step(1);
  ASSERT_NE(loader.debugLoader->LoadedObject(), nullptr);
  EXPECT_EQ(loader.debugLoader->LoadedObject()->Name(), "Canyon");
  EXPECT_TRUE(loader.debugLoader->LoadedObject()->ActiveSelf());
  // The map on show is switched off, not unloaded: its object is still there to ask.
  EXPECT_FALSE(shown.LoadedObject()->ActiveSelf()) << "the map on show makes way";
  EXPECT_EQ(image(window->mapButtons[0])->color, grey);

  const std::string carBefore = player->carName();
  // Going 1, 2, 1 shows that the highlight can return to an earlier button and that the one left
  // behind turns white again.
  window->carButtons[1]->Press();
  window->carButtons[2]->Press();
  window->carButtons[1]->Press();
  EXPECT_EQ(image(window->carButtons[1])->color, grey);
  EXPECT_EQ(image(window->carButtons[2])->color, Engine::Color::White());
  EXPECT_EQ(image(window->mapButtons[0])->color, grey) << "a car's choice leaves the map's highlight";
  const auto saved = DebugWindow::DebugData::Parse(Engine::Prefs::GetString(DebugWindow::DataKey));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->selectedMap, "Canyon");
  EXPECT_EQ(saved->selectedCar, "Racer") << "the model's name, from the last part of its path";
  EXPECT_EQ(player->carName(), carBefore);
  EXPECT_TRUE(screens->carChanges.empty());
}

// The wipe leaves nothing to write back: every cache of a saved value reads the empty store, the
// consent service announces the answers it lost, and the scene starts again.
TEST_F(DebugWindowTest, AWipeForgetsEverySavedValueAndEveryCopyOfOne) {
  StartAds();
  int builds = 0;
  // Counting builds tells a reload from a plain wipe: one before ClearData, two after it.
  Engine::SceneManager::Register("DebugGameplay", [&](Engine::Scene&) { ++builds; });
  auto* scene = Engine::SceneManager::LoadScene("DebugGameplay", Engine::LoadSceneMode::Additive);
  ASSERT_TRUE(scene);
  // The wipe reloads the active scene, so the counted one has to be active.
  Engine::SceneManager::SetActiveScene(*scene);
  MakeLevel();
  CreateShop();
  auto& room = Engine::SceneObject::Create("Room").AddComponent<Game::Player::NameGenerator>();
  auto& championship = Engine::SceneObject::Create("Championship").AddComponent<Game::Level::SpecialLevelConfig>();
  auto& refills = Game::Player::BoostRefils::Instance();
  // From here on the values are moved off their empty readings, so the zeros expected after the
  // wipe cannot be there by chance.
  refills.SetAmount(5);
  room.RandomizeNewRoom();
  championship.SetChampionshipsCounter(4);
  player->AddCash(900);
  Engine::Prefs::SetString("shop_data", "{}");
  ASSERT_GT(GameController::Instance().SessionCount(), 0);
  AdsConfig::Instance().ResetInterstitialCounter();
  ASSERT_GT(AdsConfig::NextInterstitialDateTime(), Engine::Clock::WallTime::min());
  std::vector<std::pair<ConsentType, ConsentStatus>> announced;
  // Connected after the consent answers exist and before the wipe, so the list holds the lost
  // answers alone.
  ConsentService()->ConsentStatusChanged() += [&](ConsentType kind, ConsentStatus status) {
    announced.emplace_back(kind, status);
  };
  auto& window = MakeWindow(true);
  ASSERT_EQ(builds, 1);

  window.ClearData();
  for (const char* key : {"shop_data", "BoostRefilsAmount", "NGroomCounter", "ChampionshipsCounter",
                          "sessionCountDataName", "consent_status_PrivacyPolicy", "new_player_data"}) {
    EXPECT_FALSE(Engine::Prefs::HasKey(key)) << key;
  }
  // The keys are gone from the store; these checks cover the copies in objects that are still
  // alive, which a later save could otherwise write back.
  EXPECT_EQ(refills.Amount(), 0);
  EXPECT_EQ(room.RoomCounter(), 0);
  EXPECT_EQ(championship.ChampionshipsCounter(), 0);
  EXPECT_EQ(GameController::Instance().SessionCount(), 0);
  EXPECT_EQ(AdsConfig::NextInterstitialDateTime(), Engine::Clock::WallTime::min());
  EXPECT_EQ(ConsentService()->GetConsentStatus(ConsentType::PrivacyPolicy), ConsentStatus::Unknown);
  // The comparison includes order and count: PrivacyPolicy, then Analytics, once each and both
  // back to Unknown.
  const std::vector<std::pair<ConsentType, ConsentStatus>> lost = {
      std::make_pair(ConsentType::PrivacyPolicy, ConsentStatus::Unknown),
      std::make_pair(ConsentType::Analytics, ConsentStatus::Unknown)};
  EXPECT_EQ(announced, lost);

  Step(3);
  EXPECT_EQ(builds, 2) << "the active scene is loaded again";
  // The same keys are checked again after the reload, because tearing down the old scene or
  // building the new one must not store the old values.
  EXPECT_FALSE(Engine::Prefs::HasKey("BoostRefilsAmount"));
  EXPECT_FALSE(Engine::Prefs::HasKey("NGroomCounter"));
  EXPECT_FALSE(Engine::Prefs::HasKey("sessionCountDataName"));
  const auto profile = SavedProfile();
  // Either nothing is saved yet or a fresh profile with no cash is; the 900 added above must not
  // return.
  EXPECT_TRUE(!profile || profile->cash == 0) << "the old wallet is never written back";
}

}  // namespace
