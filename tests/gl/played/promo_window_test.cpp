// The game's promotional ads in its window against the local promotional-ad server, played with the
// mouse: the square drawn on the menu and clicked, a promotional interstitial drawn between matches,
// clicked and closed; the store addresses recorded, not launched; the pictures probed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "game/content/ui_palette.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "tests/game/crosspromo/promo_game_support.h"
#include "tests/gl/game_window_fixture.h"

namespace GameTesting {
namespace {

using Engine::Color;
using Engine::Testing::Frame;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;
using namespace std::chrono_literals;

// The sample creatives' dark colour, by app (tools/promo_server/make_creatives.py): the field of
// each square video and the top of each interstitial picture.
const std::map<std::string, Color> kDarkColour = {
    {"com.velmora.tinytanks", Color(46 / 255.0f, 125 / 255.0f, 50 / 255.0f, 1.0f)},
    {"com.velmora.bubblegarden", Color(106 / 255.0f, 27 / 255.0f, 154 / 255.0f, 1.0f)},
    {"com.velmora.skyhopper", Color(21 / 255.0f, 101 / 255.0f, 192 / 255.0f, 1.0f)},
};

class PromoWindowTest : public GameWindowTest {
 protected:
  // Every interstitial promotional while one is ready.
  static constexpr const char* kRemote = R"({"SHOW_INTERSTITIAL": "TRUE", "interstitial_first_session": "TRUE",
      "interstitial_freq_seconds": "60", "VoskInterstitialInterval": "1"})";
  static constexpr const char* kRules = R"({"interstitialPlacement": "Menu",
      "videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier"}]})";

  void SetUp() override {
    OpenWindow();
    if (IsSkipped() || HasFatalFailure()) return;
    PointAtPeer();
    StartGame(kRemote, kRules);
    if (HasFatalFailure()) return;
    level = Game::Level::LevelFacade::Instance();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(Until([this] { return level->IsConfigReady() && Shown(MainWindow::Instance()); }, 60s));
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    // Before the server goes: nothing of the run may still be asking it.
    world_.Shutdown();
    Velmora::Core::ShutDown(true);
  }

  // The test's framework configuration with the promotional-ad service moved to the peer.
  void PointAtPeer() {
    const auto path = root_ / "resources" / "Core" / "config.json";
    std::ifstream in(path);
    auto config = nlohmann::json::parse(in, nullptr, false);
    in.close();
    ASSERT_FALSE(config.is_discarded());
    config.update(nlohmann::json::parse("{" + Promo::FrameworkNodes(peer) + "}"));
    std::ofstream(path, std::ios::trunc) << config.dump();
  }

  // Frames until `done`, the network's answers let in between; false after `limit` of wall time.
  bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      Frames(1);
    }
    return true;
  }

  // The app's dark colour over most of the rectangle.
  static void ExpectCreative(const Frame& frame, const Engine::Rect& area, const std::string& app, const char* what) {
    const auto colour = kDarkColour.find(app);
    ASSERT_NE(colour, kDarkColour.end()) << app;
    const int pixels = static_cast<int>(area.width * area.height);
    EXPECT_GT(frame.CountNear(area, colour->second, 0.12f), pixels * 4 / 10) << what << " shows " << app;
  }

  // From the menu's PLAY through a won fight and the ladder to the result's plain reward, all with
  // the mouse, back to the menu of the next fight.
  void PlayAFight() {
    level->Player()->Upgrades().engine = 15;
    level->VersusManager()->playerCarFacade->upgrades.engine = 15;
    const int opponent = level->CurrentOpponentIndex();
    Click(*MainWindow::Instance(), "PlayButton");
    ASSERT_NE(level->VersusManager()->CurrentState(), Game::Car::VersusManager::State::BeforePlay);
    clock_.Advance(61s);
    auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
    ASSERT_TRUE(FramesUntil([&] { return Shown(ladder) || Shown(CompleteWindow::Instance()); }, 90.0));
    ASSERT_TRUE(Shown(ladder)) << "the fight was won";
    EXPECT_TRUE(Promo::SquareGone()) << "no square over the fight or the ladder";
    ASSERT_TRUE(FramesUntil([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 10.0));
    Click(*ladder->goNext);
    ASSERT_TRUE(FramesUntil([] { return Shown(CompleteWindow::Instance()); }, 5.0));
    ASSERT_TRUE(FramesUntil([] { return CompleteWindow::Instance()->normalButtonCanvasGroup->alpha >= 1.0f; }, 10.0));
    Click(*CompleteWindow::Instance(), "NormalButton");
    ASSERT_TRUE(FramesUntil([&] { return level->CurrentOpponentIndex() == opponent + 1 && Shown(MainWindow::Instance()); },
                            20.0));
  }

  TestPeers::PromoPeer peer;
  Promo::RecordedUrls urls;
  Game::Level::LevelFacade* level = nullptr;
};

TEST_F(PromoWindowTest, TheSquareOnTheMenuAndAPromotionalInterstitialAreDrawnAndOpenTheStoreWhenClicked) {
  // The square drawn on the menu: its frame, and the promoted app's video inside it.
  ASSERT_TRUE(Until([] { return Promo::SquareDisplayed(); }, 60s));
  auto* square = Promo::Square();
  Frames(30);  // a few video frames decoded into its texture
  ASSERT_TRUE(square->CurrentAd());
  const std::string squareApp = square->CurrentAd()->CurrentlyDisplayedAdInfo().promotedAppId;
  const Frame menu = Capture("menu-square");
  ASSERT_TRUE(menu.image);
  auto* video = FindUnder(square->GameObject().Transform(), "Video");
  ASSERT_NE(video, nullptr);
  ExpectCreative(menu, OnScreen(*video), squareApp, "the square");
  const Engine::Rect whole = OnScreen(square->GameObject());
  const Engine::Rect leftEdge{whole.x, whole.y + whole.height * 0.3f, 4.0f, whole.height * 0.4f};
  EXPECT_GT(menu.CountNear(leftEdge, Game::Content::Palette::kPanelBorder, 0.12f), 0) << "its frame's border";
  // Clear of PLAY and the upgrade cards.
  for (const char* control : {"PlayButton", "UpgradesContent"}) {
    auto* object = FindUnder(MainWindow::Instance()->GameObject().Transform(), control);
    ASSERT_NE(object, nullptr) << control;
    const Engine::Rect other = OnScreen(*object);
    EXPECT_TRUE(other.YMax() <= whole.YMin() || other.XMin() >= whole.XMax()) << "the square clears " << control;
  }

  // Clicked with the mouse: the store address recorded, the click counted on the server.
  const std::size_t clicks = Promo::ClicksReached(peer, squareApp);
  Click(square->GameObject());
  ASSERT_TRUE(Until([&] { return urls.Contains(Promo::ClickAddress(peer, squareApp)); }, 10s)) << squareApp;
  EXPECT_TRUE(Until([&] { return Promo::ClicksReached(peer, squareApp) > clicks; }, 10s));
  EXPECT_TRUE(Promo::ImpressionReached(peer, squareApp, "default"));

  // Between matches, a promotional interstitial over the menu, drawn from its creative.
  PlayAFight();
  ASSERT_TRUE(Until([] { return !Platform::WebViewAdsPlugin::Open().empty(); }, 20s));
  const Platform::WebViewAdView view = Platform::WebViewAdsPlugin::Open().back();
  EXPECT_EQ(view.kind, Platform::WebViewAdKind::Interstitial);
  EXPECT_TRUE(MediationCalls("ShowInterstitial").empty()) << "the promotional ad took the turn";
  auto* root = Engine::SceneObject::Find(Platform::WebViewAdModalOverlay::kRootName);
  ASSERT_NE(root, nullptr);
  auto* creative = FindUnder(root->Transform(), Platform::WebViewAdModalOverlay::kCreativeName);
  auto* close = FindUnder(root->Transform(), Platform::WebViewAdModalOverlay::kCloseButtonName);
  ASSERT_NE(creative, nullptr);
  ASSERT_NE(close, nullptr);
  Frames(5);
  const Frame drawn = Capture("promotional-interstitial");
  ASSERT_TRUE(drawn.image);
  const Engine::Rect picture = OnScreen(*creative);
  EXPECT_GT(picture.width * picture.height, 0.3f * drawn.Width() * drawn.Height()) << "a full-screen picture";

  // Clicked with the mouse: its app's store address, and the server counts the click.
  std::map<std::string, std::size_t> before;
  for (const auto& [app, colour] : kDarkColour) before[app] = Promo::ClicksReached(peer, app);
  Click(*creative);
  std::optional<std::string> clicked;
  ASSERT_TRUE(Until([&] {
    for (const auto& [app, count] : before) {
      if (Promo::ClicksReached(peer, app) > count) clicked = app;
    }
    return clicked.has_value();
  }, 10s));
  const Engine::Rect top{picture.x, picture.YMax() - picture.height * 0.08f, picture.width, picture.height * 0.06f};
  ExpectCreative(drawn, top, *clicked, "the interstitial");
  EXPECT_TRUE(Until([&] { return urls.Contains(Promo::ClickAddress(peer, *clicked)); }, 10s)) << *clicked;
  EXPECT_TRUE(Promo::ImpressionReached(peer, *clicked, "interstitial"));

  // Closed with its button: the menu and its square again.
  Click(*close);
  ASSERT_TRUE(Until([] { return Platform::WebViewAdsPlugin::Open().empty(); }, 10s));
  ASSERT_TRUE(Until([] { return Promo::SquareDisplayed(); }, 30s));
  Frames(30);
  const Frame after = Capture("menu-after-interstitial");
  ASSERT_TRUE(after.image);
  ExpectCreative(after, OnScreen(*video), square->CurrentAd()->CurrentlyDisplayedAdInfo().promotedAppId, "the square again");
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
