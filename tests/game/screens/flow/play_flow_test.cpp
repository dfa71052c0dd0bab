#include "tests/game/screens/flow/play_flow_fixture.h"

#include <gtest/gtest.h>

#include "game/screens/result/result_route.h"
#include "game/screens/tournament/stage_progress_window.h"

namespace GameTesting {
namespace {

using namespace std::chrono_literals;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;

TEST_F(PlayFlowTest, TwoFightsFromTheMenuPaidPlainThenByVideoWithAnInterstitialOnlyWhereThePacingAllows) {
  StartGame();
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && MenuShown(); }, 15.0))
      << "the menu comes with the first fight made ready";
  EXPECT_EQ(InterstitialsAsked(), 0u) << "the scene's first refresh asks for none";
  const std::int32_t startCash = player->Cash();

  // The first fight, taken with the plain reward.
  PlayToResult();
  auto* result = CompleteWindow::Instance();
  const Game::Car::RewardInfo first = result->reward;
  ASSERT_TRUE(first.isWon);
  ASSERT_GT(first.totalReward, 0);
  EXPECT_EQ(player->Cash(), startCash) << "nothing is paid before a button is pressed";
  EXPECT_FLOAT_EQ(result->normalButtonCanvasGroup->alpha, 1.0f);
  Click(*result, "NormalButton");
  EXPECT_EQ(player->Cash(), startCash + first.totalReward);
  EXPECT_TRUE(result->IsHidden());

  // The next opponent drives in, the level is restored and the menu comes back: the period has
  // passed, so the menu's refresh brings an interstitial, which the stand-in closes.
  ASSERT_TRUE(FramesUntil([this] { return NextFightInMenu(1); }, 15.0));
  EXPECT_EQ(InterstitialsAsked(), 1u);
  ASSERT_TRUE(FramesUntil([] { return !AdsConfig::IsInterstitialShowedNow(); }, 5.0));

  // The second fight, its reward multiplied by a watched video.
  PlayToResult();
  const Game::Car::RewardInfo second = result->reward;
  ASSERT_TRUE(second.isWon);
  // The factor advances before each result: 3 for the first of the run, 4 for this one.
  EXPECT_EQ(result->RewardMultiplier(), 4);
  const std::int32_t beforeVideo = player->Cash();
  Click(*result, "VideoButton");
  ASSERT_TRUE(FramesUntil([&] { return player->Cash() != beforeVideo; }, 5.0)) << "the video granted its reward";
  EXPECT_EQ(player->Cash(), beforeVideo + 4 * second.totalReward);
  EXPECT_EQ(versus->Analytics().continueAdsWatched, 1);

  // The period has passed again, but a watched video skips the next interstitial.
  ASSERT_TRUE(FramesUntil([this] { return NextFightInMenu(2); }, 15.0));
  Frames(10);
  EXPECT_EQ(InterstitialsAsked(), 1u);
  EXPECT_EQ(MediationCalls("ShowRewardedVideo").size(), 1u);

  // The wallet as the preference file keeps it, read back from the file.
  const std::int32_t finalCash = startCash + first.totalReward + 4 * second.totalReward;
  EXPECT_EQ(player->Cash(), finalCash);
  const auto saved = ReopenedProfile();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->cash, finalCash);

  EXPECT_EQ(MatchEventsInFile(), (std::vector<std::string>{"level_start", "level_completed", "level_start",
                                                           "level_completed", "video_for_continue"}));
  EXPECT_EQ(laddersClosed, 2) << "both won fights went through the ladder";
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

// From the main menu through the bottom bar to the shop and back, and to the car selection and back
// through its own close button, the top bar's counters following the wallet all along.
TEST_F(PlayFlowTest, TheBottomBarLeadsToTheShopAndTheCarSelectionAndBackWithTheCountersFollowingTheWallet) {
  using Game::Screens::BottomView;
  using Game::Screens::TopBarWindow;
  // A returning player: the first run after installation keeps the bottom bar away until a fight.
  UserDataManager::Instance().Save(Bootstrap::SessionsCountDataKey, 1);
  Bootstrap::ResetSessionCounter();
  StartGame();
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && MenuShown(); }, 15.0));
  auto* top = TopBarWindow::Instance();
  auto* bottom = BottomView::Instance();
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return Shown(top) && Shown(bottom); }, 10.0)) << "both bars come with the menu";
  const auto counters = [&] { return std::pair{top->CashText()->GetText(), top->GemsText()->GetText()}; };
  const auto wallet = [&] { return std::pair{TopBarWindow::CashText(player->Cash()), TopBarWindow::GemsText(player->Gems())}; };
  EXPECT_EQ(counters(), wallet());
  player->AddCash(250);
  player->AddGems(7);
  EXPECT_EQ(counters(), wallet()) << "the counters follow the wallet at once";

  auto* shop = Game::Shop::ShopWindow::Instance();
  ASSERT_NE(shop, nullptr);
  Click(*bottom, "ShopButton");
  ASSERT_TRUE(FramesUntil([&] { return Shown(shop) && MainWindow::Instance()->IsHidden(); }, 5.0));
  EXPECT_TRUE(Shown(top) && Shown(bottom)) << "the bars stay over the shop";
  EXPECT_FALSE(bottom->shop->IsInteractable()) << "the open screen's own button is off";
  player->AddCash(-100);
  EXPECT_EQ(counters(), wallet());
  Click(*bottom, "HomeButton");
  ASSERT_TRUE(FramesUntil([&] { return MenuShown() && shop->IsHidden(); }, 5.0));
  EXPECT_TRUE(bottom->shop->IsInteractable());

  auto* cars = Game::Screens::SelectCarWindow::Instance();
  ASSERT_NE(cars, nullptr);
  Click(*bottom, "GarageButton");
  ASSERT_TRUE(FramesUntil([&] { return Shown(cars) && MainWindow::Instance()->IsHidden(); }, 5.0));
  ASSERT_TRUE(FramesUntil([&] { return bottom->IsHidden(); }, 5.0)) << "the car selection takes the whole screen";
  Click(*cars, "Close");
  ASSERT_TRUE(FramesUntil([&] { return MenuShown() && cars->IsHidden() && Shown(bottom); }, 5.0));
  player->AddGems(3);
  EXPECT_EQ(counters(), wallet());
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

// After a won fight the next-fight banner, not the result route, restores the level: once when the
// player taps its continue button, once when it times out, never twice.
TEST_F(PlayFlowTest, TheNextFightBannerRestoresTheLevelOnceWhetherTappedOrLeftToItsTimer) {
  StartGame();
  auto* route = Engine::FindObjectOfType<Game::Screens::ResultRoute>(true);
  auto* stage = Engine::FindObjectOfType<Game::Screens::StageProgressWindow>(true);
  ASSERT_NE(route, nullptr);
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(route->nextFightShownElsewhere) << "the scene has the banner";
  int restores = 0;
  auto counted = level->Restored.Connect([&restores] { ++restores; });
  ASSERT_TRUE(FramesUntil([this] { return level->IsConfigReady() && MenuShown(); }, 15.0));
  ASSERT_TRUE(FramesUntil([&] { return stage->levelsStarsContent->ActiveInHierarchy(); }, 5.0)) << "the stars with the menu";
  const auto stars = [&] {
    int full = 0;
    for (const auto& star : stage->levelStars.stars) full += star.enabled && star.showsCompleted ? 1 : 0;
    return full;
  };
  EXPECT_EQ(stars(), 0);

  // Tapped: the button shows only once the next opponent is in and the camera back.
  PlayToResult();
  EXPECT_FALSE(stage->levelsStarsContent->ActiveInHierarchy()) << "no stars over the result";
  Click(*CompleteWindow::Instance(), "NormalButton");
  ASSERT_TRUE(FramesUntil([&] { return stage->nextFightText->ActiveInHierarchy(); }, 2.0)) << "the banner after a won fight";
  EXPECT_FALSE(stage->nextFightButton->ActiveInHierarchy());
  Frames(static_cast<int>(Game::Screens::ResultRoute::kNextFightSeconds / kFrame) - 10);
  EXPECT_FALSE(stage->nextFightButton->ActiveInHierarchy()) << "no skip while the next opponent drives in";
  EXPECT_EQ(restores, 0);
  ASSERT_TRUE(FramesUntil([&] { return stage->nextFightButton->ActiveInHierarchy(); }, 1.0));
  Click(*stage, "ContinueButton");
  EXPECT_EQ(restores, 1);
  EXPECT_FALSE(stage->nextFightText->ActiveInHierarchy());
  ASSERT_TRUE(FramesUntil([this] { return NextFightInMenu(1); }, 15.0));
  Frames(static_cast<int>(stage->nextFight.skipDuration / kFrame));
  EXPECT_EQ(restores, 1) << "the banner's own timer finds it gone";
  EXPECT_EQ(stars(), 1) << "the star of the beaten opponent filled";

  // Left alone: the banner hides itself and restores once.
  ASSERT_TRUE(FramesUntil([&] { return !AdsConfig::IsInterstitialShowedNow(); }, 5.0));
  PlayToResult();
  Click(*CompleteWindow::Instance(), "NormalButton");
  ASSERT_TRUE(FramesUntil([&] { return stage->nextFightText->ActiveInHierarchy(); }, 2.0));
  ASSERT_TRUE(FramesUntil([&] { return restores == 2; }, stage->nextFight.skipDuration + 1.0));
  EXPECT_FALSE(stage->nextFightText->ActiveInHierarchy());
  ASSERT_TRUE(FramesUntil([this] { return NextFightInMenu(2); }, 15.0));
  Frames(static_cast<int>(Game::Screens::ResultRoute::kNextFightSeconds / kFrame) * 2);
  EXPECT_EQ(restores, 2) << "one restore per won fight";
  EXPECT_EQ(stars(), 2);
  EXPECT_EQ(logs_.Count(Engine::LogKind::Exception), 0u);
}

}  // namespace
}  // namespace GameTesting
