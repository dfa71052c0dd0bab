#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/app_paths.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/content/game_prefabs.h"
#include "game/content/gameplay_scene.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_data.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/startup/bootstrap.h"
#include "game/screens/cars/select_car_window.h"
#include "game/screens/shop/shop_window.h"
#include "game/screens/top_bar/bottom_view.h"
#include "game/screens/top_bar/top_bar_window.h"
#include "game/screens/main_menu/main_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/tournament/leader_boards_window.h"
#include "platform/desktop/analytics_plugin.h"
#include "tests/game/screens/flow/flow_fixture.h"

namespace GameTesting {
namespace {

using namespace std::chrono_literals;
using Game::Screens::CompleteWindow;
using Game::Screens::MainWindow;

// Fights played from the menu: a won fight goes through the ladder to the result screen, and the
// menu between fights offers an interstitial when the pacing period has passed.
class PlayFlowTest : public GameplayFlowTest {
 protected:
  // An interstitial is due again this long after the last.
  static constexpr auto kInterstitialPeriod = 60s;

  bool NextFightInMenu(int opponent) const {
    return level->IsConfigReady() && level->CurrentOpponentIndex() == opponent && MenuShown();
  }
  bool ResultShown() const { return Shown(CompleteWindow::Instance()); }

  void StrongPlayer() {
    player->Upgrades().engine = 15;
    versus->playerCarFacade->upgrades.engine = 15;
  }

  static std::size_t InterstitialsAsked() { return MediationCalls("ShowInterstitial").size(); }

  // Match events as the analytics file holds them, in order.
  std::vector<std::string> MatchEventsInFile() const {
    Platform::AnalyticsPlugin::Flush();
    std::vector<std::string> names;
    std::ifstream file(Engine::AppPaths::PersistentDataPath() / Platform::AnalyticsPlugin::kFileName);
    std::string line;
    while (std::getline(file, line)) {
      const auto record = nlohmann::json::parse(line, nullptr, false);
      if (record.is_discarded() || record.value("call", "") != "logEvent") continue;
      const auto& arguments = record["arguments"];
      if (arguments.empty() || !arguments[0].is_string()) continue;
      const std::string name = arguments[0];
      if (name == "level_start" || name == "level_completed" || name == "level_failed" || name == "video_for_continue") {
        names.push_back(name);
      }
    }
    return names;
  }

  // Plays a fight from the menu's PLAY to the result screen, the pacing clock moved past the
  // interstitial period meanwhile.
  void PlayToResult() {
    ASSERT_TRUE(MenuShown());
    StrongPlayer();
    Click(*MainWindow::Instance(), "PlayButton");
    ASSERT_NE(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay) << "PLAY starts the match";
    EXPECT_TRUE(MainWindow::Instance()->IsHidden());
    auto* booster = Engine::FindObjectOfType<Game::UI::BoosterWindow>(true);
    ASSERT_NE(booster, nullptr);
    EXPECT_FALSE(booster->IsHidden()) << "the in-fight windows come with the match";
    clock_.Advance(kInterstitialPeriod + 1s);
    // A won fight shows the tournament ladder first; its continue control leads on to the result.
    auto* ladder = Engine::FindObjectOfType<Game::Screens::LeaderBoardsWindow>(true);
    ASSERT_NE(ladder, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return ResultShown() || Shown(ladder); }, 90.0));
    if (Shown(ladder)) {
      ASSERT_TRUE(FramesUntil([&] { return ladder->goNext && ladder->goNext->ActiveInHierarchy(); }, 10.0));
      EXPECT_FALSE(ResultShown()) << "the result waits for the ladder";
      ++laddersClosed;
      Click(*ladder->goNext);
      ASSERT_TRUE(FramesUntil([this] { return ResultShown(); }, 5.0));
    }
    // The count-up is over and the normal button is there.
    Frames(20);
    EXPECT_FALSE(MenuShown()) << "the result screen is shown alone";
  }

  int laddersClosed = 0;
};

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

}  // namespace
}  // namespace GameTesting
