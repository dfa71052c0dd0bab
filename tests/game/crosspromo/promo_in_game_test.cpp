// The game's promotional ads on the whole "Gameplay" scene, headless, against the local
// promotional-ad server: the square on the menu, the promotional interstitial between matches, the
// store opened by their clicks, and what the server hears of it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "framework/crosspromo/square/embedded_square.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "platform/desktop/web_view_ads_plugin.h"
#include "tests/game/crosspromo/promo_game_support.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/game/screens/flow/flow_fixture.h"

namespace GameTesting {
namespace {

using namespace std::chrono_literals;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;

// The whole scene over the SDK, the desktop mediation and the framework's promotional-ad service
// pointed at a local server; presses go through the event system at the controls' positions. The
// frame loop is stepped with a fixed delta, and between frames the server's answers may arrive.
class PromoInGameTest : public GameplayFlowTest {
 protected:
  static constexpr auto kInterstitialPeriod = 60s;

  PromoInGameTest() {
    // A promotional interstitial stays until closed (a network one closes on the next hand-over).
    Platform::DesktopSettings::SetForTests(Platform::WebViewAdsPlugin::kCloseAfterSetting, -1);
  }
  ~PromoInGameTest() override {
    // Before the server goes: nothing of the run may still be asking it.
    world_.Shutdown();
    Velmora::Core::ShutDown(true);
  }

  // Every second interstitial promotional, where one is ready.
  void StartGame() {
    WriteConfig("", std::string(kLocalizationNode) + ", " + Promo::FrameworkNodes(peer));
    GameplayFlowTest::StartGame("60", R"(, "VoskInterstitialInterval": "2")");
  }

  // Frames until `done`, the network's answers let in between; false after `limit` of wall time,
  // so that a lost answer fails instead of hanging.
  bool Until(const std::function<bool()>& done, std::chrono::seconds limit = 30s) { return FramesUntilAnswered(done, limit); }

  bool MenuReady() const { return level->IsConfigReady() && Shown(MainWindow::Instance()); }

  // From PLAY to the menu of the next fight through the ladder and the plain reward, the pacing
  // clock moved past the interstitial period meanwhile. The square is off the screen from the
  // press on, and while the ladder covers the menu no screen wants it.
  void PlayAFight() {
    auto* player = level->Player();
    player->Upgrades().engine = 15;
    level->VersusManager()->playerCarFacade->upgrades.engine = 15;
    const int opponent = level->CurrentOpponentIndex();
    Click(*MainWindow::Instance(), "PlayButton");
    auto* square = Promo::Square();
    EXPECT_EQ(square->CurrentAd(), nullptr) << "the menu's hiding takes the square's ad down";
    clock_.Advance(kInterstitialPeriod + 1s);
    auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
    ASSERT_TRUE(Until([&] { return Shown(ladder) || Shown(CompleteWindow::Instance()); }, 60s));
    ASSERT_TRUE(Shown(ladder)) << "the fight was won";
    EXPECT_TRUE(Promo::SquareGone()) << "nothing plays behind the fight";
    EXPECT_FALSE(square->ShouldBeVisible()) << "the ladder does not want the square";
    ASSERT_TRUE(Until([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 20s));
    Click(*ladder->goNext);
    EXPECT_TRUE(square->ShouldBeVisible()) << "the ladder's leaving asks for the square again";
    ASSERT_TRUE(Until([] { return Shown(CompleteWindow::Instance()); }, 10s));
    EXPECT_EQ(square->CurrentAd(), nullptr) << "the menu is still hidden behind the result";
    Step(20, kFrame);
    Click(*CompleteWindow::Instance(), "NormalButton");
    ASSERT_TRUE(Until([&] { return MenuReady() && level->CurrentOpponentIndex() == opponent + 1; }, 30s));
  }

  // Clicks made on the server so far, by app.
  std::map<std::string, std::size_t> Clicks() const {
    std::map<std::string, std::size_t> clicks;
    for (const auto& app : peer.Catalogue().apps) clicks[app.appId] = Promo::ClicksReached(peer, app.appId);
    return clicks;
  }
  // The app whose click count grew since `before`.
  std::optional<std::string> ClickedSince(const std::map<std::string, std::size_t>& before) const {
    for (const auto& [app, count] : Clicks()) {
      if (count > before.at(app)) return app;
    }
    return std::nullopt;
  }

  TestPeers::PromoPeer peer;
  Promo::RecordedUrls urls;
};

TEST_F(PromoInGameTest, TheSquareOnTheMenuAndAPromotionalInterstitialBetweenMatchesOpenTheStoreAndReachTheServer) {
  StartGame();
  ASSERT_TRUE(Until([this] { return MenuReady(); }));
  auto* square = Promo::Square();
  ASSERT_NE(square, nullptr) << "the scene has its square";
  EXPECT_EQ(Game::IPromoSquare::Instance(), square);

  // The square comes up on the menu once an ad is ready, and the server counts its impression.
  ASSERT_TRUE(Until([] { return Promo::SquareDisplayed(); }));
  const auto firstAd = square->CurrentAd();
  const std::string squareApp = firstAd->CurrentlyDisplayedAdInfo().promotedAppId;
  EXPECT_TRUE(Until([&] { return Promo::ImpressionReached(peer, squareApp, "default"); }, 10s)) << squareApp;

  // A tap on it opens the app's store page through the URL opener, and the click reaches the server.
  const auto before = Clicks();
  Click(square->GameObject());
  ASSERT_TRUE(Until([&] { return urls.Contains(Promo::ClickAddress(peer, squareApp)); }, 10s));
  EXPECT_TRUE(Until([&] { return Promo::ClicksReached(peer, squareApp) > before.at(squareApp); }, 10s));
  EXPECT_EQ(urls.Opened().size(), 1u) << "one tap, one address";

  // The first interstitial between matches is the network's; the second is promotional.
  PlayAFight();
  ASSERT_TRUE(Until([] { return !AdsConfig::IsInterstitialShowedNow(); }, 10s));
  EXPECT_EQ(MediationCalls("ShowInterstitial").size(), 1u);
  EXPECT_TRUE(Platform::WebViewAdsPlugin::Shown().empty());
  ASSERT_TRUE(Until([] { return Promo::SquareDisplayed(); })) << "the square is back with the menu";
  EXPECT_NE(square->CurrentAd(), firstAd) << "a new ad object";

  PlayAFight();
  ASSERT_TRUE(Until([] { return !Platform::WebViewAdsPlugin::Open().empty(); }, 10s));
  EXPECT_EQ(MediationCalls("ShowInterstitial").size(), 1u) << "the network was not asked on the promotional turn";
  const Platform::WebViewAdView interstitial = Platform::WebViewAdsPlugin::Open().back();
  EXPECT_EQ(interstitial.kind, Platform::WebViewAdKind::Interstitial);
  EXPECT_TRUE(AdsConfig::IsInterstitialShowedNow());

  // A click on it opens its app's store page and reaches the server, with its impression.
  const auto beforeInterstitial = Clicks();
  const std::size_t openedBefore = urls.Opened().size();
  ASSERT_TRUE(Platform::WebViewAdsPlugin::Click(interstitial.adId));
  std::optional<std::string> app;
  ASSERT_TRUE(Until([&] { return (app = ClickedSince(beforeInterstitial)).has_value(); }, 10s));
  EXPECT_TRUE(Until([&] { return urls.Opened().size() > openedBefore; }, 10s));
  EXPECT_TRUE(urls.Contains(Promo::ClickAddress(peer, *app))) << *app;
  EXPECT_TRUE(Promo::ImpressionReached(peer, *app, "interstitial")) << *app;

  ASSERT_TRUE(Platform::WebViewAdsPlugin::Close(interstitial.adId));
  EXPECT_TRUE(Until([] { return !AdsConfig::IsInterstitialShowedNow(); }, 10s));
  EXPECT_TRUE(Shown(MainWindow::Instance()));
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
