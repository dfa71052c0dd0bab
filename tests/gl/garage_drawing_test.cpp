// The garage as the player sees it: the room with the player's car on its platform and the
// decorations of the garage level, filmed by the room's camera, under the garage screen's stats and
// production panels.
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/car_prefabs.h"
#include "game/content/duel_car_content.h"
#include "game/content/garage_windows.h"
#include "game/content/ui_kit.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/windows/window.h"
#include "game/screens/garage/car_stats_view.h"
#include "game/screens/garage/garadge_element.h"
#include "game/screens/garage/garadge_view.h"
#include "game/screens/garage/garage_statistics.h"
#include "tests/engine/storage/storage_test_support.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/gl/gl_test_support.h"
#include "tests/peers/http_peer.h"
#include "platform/desktop/desktop_settings.h"
#include "game/screens/garage/server_time.h"

namespace Engine::Testing {
namespace {

namespace Palette = Game::Content::Palette;
using Game::Content::UiKit;

// Builds the garage room, its stats and production panels and a player's car in a 540 by 960
// window, so that tests can count coloured pixels in a captured frame. SetUp opens the preferences
// and writes the garage level before the room exists, then makes the player, the window with its
// panels, and the room tied to that window. A test shows the window, steps frames, swaps label
// keys for English texts and only then captures. The raw pointers kept here refer to scene
// objects, so they are of use only until TearDown shuts the world down.
class GarageDrawingTest : public GlTest {
 protected:
  // These sizes enter the checks: with a height of 960, the "lower half" limit of 0.55 is 528
  // pixels from the bottom.
  Window::Settings WindowSettings() const override { return {"garage drawing", 540, 960, false}; }

  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure in the base ends only the base's SetUp, so it has to be checked here
    // before scene objects are built. TearDown still runs after this early return.
    if (IsSkipped() || HasFatalFailure()) return;
    bool prefsOpen = false;
    if (withServer_) {
      peer_ = std::make_unique<TestPeers::HttpPeer>();
      peer_->Reply("GET", "/date.php", TestPeers::HttpReply::Text("2024-03-07T14:05:00Z"));
      // The address has to be in the settings before the panels are built and the window is shown.
      // Without a server it is not set at all, and the production panel is then expected to stay
      // unconnected.
      Platform::DesktopSettings::SetForTests(std::string(Game::Screens::ServerTimePage::kAddressSetting), peer_->Url("/"));
      // Production began two and a half hours before the page's time.
      Prefs::Open(folder_.Path() / "preferences.sqlite");
      prefsOpen = true;
      Prefs::SetInt(std::string(Game::Screens::GarageStatistics::kShownBeforeKey), 1);
      // Year, month, day, hour, minute and second, with March written as 3. From 11:35 to the
      // page's 14:05 is 2.5 hours, or 0.3125 of an eight-hour period; changing either time changes
      // the amounts the connected test expects.
      Prefs::SetString(std::string(Game::Screens::GarageStatistics::kCollectedCoinsKey), "2024,3,7,11,35,0");
      Prefs::SetString(std::string(Game::Screens::GarageStatistics::kCollectedGemsKey), "2024,3,7,11,35,0");
    }
    // The server branch has already opened this same file in order to write its keys, so it is
    // opened here only for the other case. Both ways end with open preferences before the level is
    // written.
    if (!prefsOpen) Prefs::Open(folder_.Path() / "preferences.sqlite");
    // The garage at level 3: the toolbox, the shelf, the tyres and the neon strip are there.
    Prefs::SetInt(std::string(Game::Screens::GaradgeView::kGaradgeLevelKey), 3);
    SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    // The player goes in before the room, because the garage takes the car it displays from the
    // level's player.
    MakePlayer();

    auto& root = MakeMainCanvasRoot();
    canvasRoot_ = &root;
    auto& screen = kit_.WindowRoot(root, "Garage Window", false);
    panels_ = Game::Content::AddGaragePanels(kit_, screen);
    window_component_ = &screen.AddComponent<Utils::UI::Window>();
    window_component_->autoInitialize = true;
    window_component_->hideShowTransition = false;
    // The window's flags are set before the screen and its root are switched on, so nothing that
    // runs on activation sees them unset.
    screen.SetActive(true);
    root.SetActive(true);

    view_ = &Game::Content::AddGarageRoom(SceneObject::Create("Garage"), window_component_);
  }

  void TearDown() override {
    GlTest::TearDown();
    // The world goes down while the preferences and the peer still exist. The temporary folder and
    // the peer are members, so they outlast this whole method.
    world_.Shutdown();
    Prefs::Reset();
    Platform::DesktopSettings::ClearForTests();
  }

  // The player's car as the garage reads it: the level's player, its car facade and model.
  void MakePlayer() {
    Game::Content::RegisterCarPrefabs();
    auto* model = Prefabs::Instantiate(std::string(Game::Content::kCarModelsFolder) + "Digger");
    // A missing model is a fatal failure, after which googletest does not run the test body, so
    // the tests can use car_ without checking it.
    ASSERT_NE(model, nullptr);
    model->Transform().SetPosition({0.0f, 0.0f, 50.0f});
    car_ = model->GetComponent<Game::Car::CarObject>();
    auto setting = std::make_shared<Game::Car::CarLoadSetting>();
    setting->SetName("Digger");
    // The stats panel is expected to show these two levels as "+6" and "+3".
    setting->baseEngineLevel = 6;
    setting->baseBoostLevel = 3;
    car_->SetLoadSetting(setting);
    auto& playerObject = SceneObject::Create("PlayerCar");
    // The object stays inactive until the facade has its car and the player has its facade, so
    // activation never meets half-wired components.
    playerObject.SetActive(false);
    auto& facade = playerObject.AddComponent<Game::Car::CarFacade>();
    facade.car = car_;
    auto& player = playerObject.AddComponent<Game::Player::PlayerFacade>();
    player.carFacade = &facade;
    playerObject.SetActive(true);
    auto& level = SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
    level.player = &player;
  }

  // No localization service runs here: the labels show their keys, so the picture gets the shipped
  // English texts in their place, as the game shows them.
  static void ShowEnglishTexts(SceneObject& root) {
    std::ifstream file(std::string(ROPE_DUEL_SOURCE_DIR) + "/resources/Core/config.json");
    // The lookups below are on a constant document, where a missing key is not created and must
    // not be read. The path down to "english" therefore has to exist in the file, and each label's
    // key is tested with contains first.
    const auto config = nlohmann::json::parse(file);
    const auto& english = config["localization"]["languageTranslationsCollection"]["english"];
    for (auto* text : root.GetComponentsInChildren<Text>(true)) {
      const std::string shown = text->GetText();
      // Only the part before the first '<' is the key; markup after it is kept. A label
      // "some_key<b>5</b>" becomes the English text followed by "<b>5</b>". Without a '<' the
      // whole string is the key, and a text with no entry, such as a plain figure, stays as it is.
      const auto keyEnd = shown.find('<');
      const std::string key = shown.substr(0, keyEnd);
      if (english.contains(key)) text->SetText(english[key].get<std::string>() + (keyEnd == std::string::npos ? "" : shown.substr(keyEnd)));
    }
  }

  // Pixels around a point of the room, through the garage's camera.
  template <typename Test>
  int Around(const Frame& frame, glm::vec3 world, Test&& test, int radius = 3) const {
    return frame.Around(*view_->garadgeCamera, world, std::forward<Test>(test), radius);
  }
  // The name must be that of an existing child of the room, since the result of Find is used
  // unchecked.
  glm::vec3 Decoration(const std::string& name) const {
    return view_->Transform().Find(name)->Position();
  }

  bool withServer_ = false;
  std::unique_ptr<TestPeers::HttpPeer> peer_;
  TempFolder folder_;
  SceneObject* canvasRoot_ = nullptr;
  UiKit kit_;
  Game::Content::GaragePanels panels_;
  Utils::UI::Window* window_component_ = nullptr;
  Game::Screens::GaradgeView* view_ = nullptr;
  Game::Car::CarObject* car_ = nullptr;
};

TEST_F(GarageDrawingTest, TheRoomShowsTheCarAndTheLevelsDecorationsUnderTheStatsAndProductionPanels) {
  // Fog would blend its own colour into the surfaces and shift the colours that the thresholds
  // below rely on.
  RenderSettings::SetFog(false);
  window_component_->Show();
  // No frame runs between Show and this check, so the room has to become visible within the call
  // itself.
  ASSERT_TRUE(view_->IsVisible());
  ASSERT_NE(view_->Car(), nullptr) << "the player's car is copied onto the platform";
  panels_.stats->CarChanged(*car_);
  // This is 0.6 seconds of game time. The texts are swapped after it, just before the capture, so
  // that labels written during these frames are translated too.
  world_.StepFrames(30, 0.02);
  ShowEnglishTexts(*canvasRoot_);
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // Counts a rectangle's pixels with the same routine as the colour counts, so a share such as
  // "over half" compares like with like.
  const auto area = [&](const Rect& rect) { return frame.Count(rect, [](Color) { return true; }); };
  const auto white = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  // The colour tests compare channels, so they tolerate shading. White fails this one because its
  // channels are equal. They can overlap: an orange of 0.9, 0.5, 0.1 passes as both yellow and
  // red.
  const auto yellow = [](Color c) { return c.r > c.b + 0.3f && c.g > c.b + 0.2f; };
  const auto red = [](Color c) { return c.r > c.g + 0.3f && c.r > c.b + 0.3f; };
  const auto cyan = [](Color c) { return c.b > c.r + 0.3f && c.g > c.r + 0.2f; };
  const auto background = [](Color c) { return Frame::Near(c, Palette::kBackground, 0.03f); };

  // The car stands on the platform in the middle of the room, in its yellow paint.
  const glm::vec3 platform = view_->platform->Position();
  EXPECT_GT(Around(frame, platform + glm::vec3(0.0f, 0.9f, 0.0f), yellow, 4), 20) << "the car";
  EXPECT_GT(Around(frame, Decoration("Toolbox"), red), 20) << "the toolbox of level 1 and up";
  EXPECT_GT(Around(frame, Decoration("Neon Strip"), cyan, 2), 8) << "the neon strip of level 3 and up";
  // A decoration that does not belong to the level is switched off, not removed, so Find still
  // reaches it.
  EXPECT_FALSE(view_->Transform().Find("Old Barrel")->GameObject().ActiveSelf()) << "gone after level 1";
  EXPECT_FALSE(view_->Transform().Find("Trophy Stand")->GameObject().ActiveSelf()) << "only at level 5";
  EXPECT_EQ(Around(frame, platform + glm::vec3(0.0f, 0.9f, 0.0f), background, 4), 0) << "the room, not the void";

  // The panels over the room: bars at the car's levels, texts and buttons drawn.
  auto& stats = *panels_.stats;
  EXPECT_EQ(stats.engineLevelText->GetText(), "+6");
  EXPECT_EQ(stats.boostLevelText->GetText(), "+3");
  const Rect engineBar = ScreenRectOf(*stats.engineLevel);
  EXPECT_GT(engineBar.width, 0.0f);
  const Rect stats_ = ScreenRectOf(stats.GameObject().Transform());
  // The room's car above the stats, in the gap the car selection leaves between its header and them.
  const glm::vec3 seen = view_->garadgeCamera->WorldToScreenPoint(platform + glm::vec3(0.0f, 0.9f, 0.0f));
  EXPECT_GT(seen.y, stats_.YMax()) << "the car above the stats";
  // The header constant is measured down from the top of a 1920-unit canvas, while screen y runs
  // up from the bottom, hence the subtraction. A value of 192, for instance, would put the limit
  // at 0.9 of the height, 864 pixels.
  EXPECT_LT(seen.y, frame.Height() * (1.0f - Game::Content::GarageBands::kHeaderTop / 1920.0f)) << "below the top bar";
  EXPECT_GT(frame.Count(ScreenRectOf(*stats.engineLevelText), white), 25) << "the engine level's figures";
  EXPECT_GT(frame.Count(engineBar, yellow), area(engineBar) / 2) << "the engine bar";

  auto& production = *panels_.production;
  const Rect productionRect = ScreenRectOf(production.GameObject().Transform());
  // With y growing upwards, these checks and the two on the car fix the order from the bottom:
  // production panel, stats, car, header.
  EXPECT_LT(productionRect.YMax(), frame.Height() * 0.55f) << "in the lower half";
  EXPECT_GT(productionRect.y, 0.0f);
  EXPECT_LT(productionRect.YMax(), stats_.y) << "below the stats, apart from them";
  EXPECT_TRUE(production.notConnectedView->ActiveSelf()) << "no server-time page in this run";
  EXPECT_GT(frame.Count(ScreenRectOf(production.notConnectedView->Transform()), red), 100) << "the warning's letters";
  EXPECT_GT(frame.Count(ScreenRectOf(production.collectButton->Transform()), white), 100) << "the collect label";
}

class ConnectedGarageDrawingTest : public GarageDrawingTest {
 protected:
  // The flag is set in the constructor because SetUp, which runs after it, already reads it.
  ConnectedGarageDrawingTest() { withServer_ = true; }
};

TEST_F(ConnectedGarageDrawingTest, TheProductionPanelShowsWhatIsReadyAndTheFillOfTheNextUnit) {
  RenderSettings::SetFog(false);
  window_component_->Show();
  auto& production = *panels_.production;
  // The page's answer comes over a real connection, so the wait is limited by real time rather
  // than by a number of frames. The short sleep leaves the peer time to answer, and the frames let
  // the panel take the answer in.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!production.IsConnected() && std::chrono::steady_clock::now() < deadline) {
    world_.StepFrame(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(production.IsConnected());
  world_.StepFrames(30, 0.02);
  ShowEnglishTexts(*canvasRoot_);
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const auto white = [](Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; };
  const auto warm = [](Color c) { return c.r > c.b + 0.4f && c.g > c.b + 0.2f; };
  const auto blue = [](Color c) { return c.b > c.r + 0.3f && c.b > 0.5f; };
  // Level 3 yields 250 coins and 2 gems (2.5, half to even) a period; 2.5 of 8 hours of it is
  // 78.125 coins and 0.625 gems.
  EXPECT_EQ(production.coinsToCollect->GetText(), "78");
  // Amounts are cut down to whole units: 0.625 would round to 1. The coins have slack as well: at
  // 250 per eight hours one coin takes 115.2 seconds, so "78" holds for about 100 seconds past the
  // starting point.
  EXPECT_EQ(production.gemsToCollect->GetText(), "0");
  EXPECT_TRUE(production.connectedView->ActiveSelf());
  EXPECT_FALSE(production.notConnectedView->ActiveSelf());
  EXPECT_TRUE(production.collectButton->Interactable());
  EXPECT_GT(frame.Count(ScreenRectOf(*production.coinsToCollect), white), 40) << "the coins ready";
  const Rect gemFill = ScreenRectOf(*production.gemProductionProgress);
  // Both samples use the middle 40 percent of the height, away from the bar's edges. On a bar 100
  // pixels wide this one covers 2 to 22 and the next 72 to 102, while the fill should end near
  // 62.5, leaving a margin on either side.
  const Rect gemStart{gemFill.x + 2.0f, gemFill.y + gemFill.height * 0.3f, gemFill.width * 0.2f, gemFill.height * 0.4f};
  const Rect gemEnd{gemFill.x + gemFill.width * 0.72f, gemFill.y + gemFill.height * 0.3f, gemFill.width * 0.3f, gemFill.height * 0.4f};
  EXPECT_GT(frame.Count(gemStart, blue), frame.Count(gemStart, [](Color) { return true; }) / 2) << "the gem fill from the left";
  EXPECT_EQ(frame.Count(gemEnd, blue), 0) << "nothing past it";
  // Only the red channel is tested, so white and yellowish letters both count.
  EXPECT_GT(frame.Count(ScreenRectOf(*production.coinsProductionText), [](Color c) { return c.r > 0.6f; }), 20) << "the yield";
  (void)warm;
}

}  // namespace
}  // namespace Engine::Testing
