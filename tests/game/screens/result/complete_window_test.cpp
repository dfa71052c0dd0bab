/*
 * Checks the result screen from the counted-up reward to the hand-over to the next fight.
 * OnEndingStarted moves to the next bonus factor and ShowWindow takes the reward; then
 * GetStandardReward pays the total, or WatchAd pays the multiplied sum once the video was watched.
 * The payment reaches both the player and the save, after which the screen continues the level,
 * changes the opponent or leaves a finished stage to the stage window. The place in the factor
 * list is process-wide, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "game/foundation/windows/base_window.h"
#include "game/screens/result/complete_window.h"
#include "game/screens/stage/stage_completed_window.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using namespace std::chrono_literals;
using Game::Car::RewardInfo;
using Game::Screens::CompleteWindow;

// Fills a reward whose total is the sum of its parts, such as 120 + 30 = 150. A bossCar is passed
// when the fight also won a boss's car.
RewardInfo Reward(bool won, int match, int bonus, std::string bossCar = "") {
  RewardInfo reward;
  reward.isWon = won;
  reward.matchCash = match;
  reward.matchReward = match;
  reward.bonusReward = bonus;
  reward.totalReward = match + bonus;
  reward.newUnlockedCar = std::move(bossCar);
  return reward;
}

int SavedCash() {
  // Reads the stored save and not the player object, so a payment that was made but not saved
  // shows up. A save that does not parse gives -1.
  auto saved = Game::Player::PlayerData::Parse(Engine::Prefs::GetString(Game::Player::PlayerFacade::kSaveKey));
  return saved ? saved->cash : -1;
}

class CompleteWindowTest : public GameTesting::ScreensTest {
 protected:
  CompleteWindowTest() { CompleteWindow::ResetForNewProcess(); }
  ~CompleteWindowTest() override { CompleteWindow::ResetForNewProcess(); }

  void Start(bool withAds = false, const std::string& remote = "") {
    if (withAds) {
      if (!remote.empty()) WriteRemote(remote);
      StartAds();
    } else {
      StartRemote(remote);
    }
    Engine::SceneObject::Create("Transitions").AddComponent<Utils::TransitionsManager>();
    MakeLevel();
    CreateShop();
    auto& boosterObject = Engine::SceneObject::Create("Booster");
    booster = &boosterObject.AddComponent<Utils::UI::BaseWindow>();
    booster->Initialize();
    // Shown from the start, so that a win hiding it can be seen.
    booster->Show(false);
    screens->booster = booster;

    auto& object = Engine::SceneObject::Create("CompleteWindow");
    window = &object.AddComponent<CompleteWindow>();
    const auto text = [&](const char* name) -> Engine::Text* {
      auto& made = Engine::SceneObject::Create(name);
      made.Transform().SetParent(&object.Transform(), false);
      return &made.AddComponent<Engine::Text>();
    };
    window->bonusRewardText = text("Bonus");
    window->matchRewardText = text("Match");
    window->restartButtonText = text("Normal");
    window->adRewardButtonText = text("Video");
    window->bonusCashMultiplierText = text("Badge");
    auto& normal = Engine::SceneObject::Create("NormalButton");
    normal.Transform().SetParent(&object.Transform(), false);
    window->normalButtonCanvasGroup = &normal.AddComponent<Engine::CanvasGroup>();
    window->Initialize();
    // Counts how often the screen reports that it goes on; a hand-over to the stage window leaves
    // the count at 0.
    window->Continued += [this](const RewardInfo&) { ++continued; };

    auto& stageObject = Engine::SceneObject::Create("StageCompleted");
    stage = &stageObject.AddComponent<Game::Screens::StageCompletedWindow>();
    stage->Initialize();
    Step(1);
  }
  // The texts shown: bonus, match, normal button, video button.
  std::vector<std::string> Texts() const {
    return {window->bonusRewardText->GetText(), window->matchRewardText->GetText(), window->restartButtonText->GetText(),
            window->adRewardButtonText->GetText()};
  }

  CompleteWindow* window = nullptr;
  Game::Screens::StageCompletedWindow* stage = nullptr;
  Utils::UI::BaseWindow* booster = nullptr;
  int continued = 0;
};

TEST_F(CompleteWindowTest, FactorsFollowInTurnAndTheIndexWrapsAShortenedList) {
  Start();
  std::vector<int> factors;
  // Each ending moves the index on before the factor is read: from 0 to 1 in {2, 3, 4, 5, 6}, so 3
  // comes first and 2 comes fifth, after the wrap.
  for (int i = 0; i < 6; ++i) {
    window->OnEndingStarted(true);
    factors.push_back(window->RewardMultiplier());
  }
  EXPECT_EQ(factors, (std::vector<int>{3, 4, 5, 6, 2, 3}));
  // The list shortened under an index beyond it: read modulo its length.
  window->OnEndingStarted(true);
  // Eight endings so far, and 8 mod 5 = 3. In the list of two, 3 mod 2 = 1 reads 8; in the
  // fallback list of four, entry 3 reads 5.
  window->OnEndingStarted(true);
  ASSERT_EQ(CompleteWindow::rewardBonusMultiplierIndex(), 3);
  window->multiplierList = {7, 8};
  EXPECT_EQ(window->RewardMultiplier(), 8);
  window->multiplierList.clear();
  EXPECT_EQ(window->RewardMultiplier(), 5) << "an empty list reads as 2, 3, 4, 5";
}

TEST_F(CompleteWindowTest, RemoteListsAreCheckedAndProductsSaturate) {
  EXPECT_EQ(CompleteWindow::ParseMultipliers(" 2, 3 ,4"), (std::vector<int>{2, 3, 4}));
  // One bad item refuses the whole text, while spaces around the numbers do no harm.
  for (const char* bad : {"2,,3", "2,x", "2.5", ""}) EXPECT_FALSE(CompleteWindow::ParseMultipliers(bad).has_value()) << bad;

  // "4,-2" consists of valid numbers but is refused for the negative one, so the five default
  // factors stay. "yes" does not count as TRUE.
  Start(false, R"({"rewarded_multipliers_list": "4,-2", "rewarded_multipliers_pick_random": "yes"})");
  EXPECT_EQ(window->multiplierList, (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(LogCount("Remote value \"rewarded_multipliers_list\" = \"4,-2\" is refused (a multiplier below 0); the "
                     "current list stays."),
            1u);
  EXPECT_FALSE(window->pickRandomMultiplier);
  EXPECT_FALSE(window->showNormalButtonDelayed) << "absent from a ready configuration";

  // The total is exactly the largest 32-bit value, so the factor 2 at index 0 would overflow it;
  // the product stops at the maximum instead.
  window->reward = Reward(true, std::numeric_limits<std::int32_t>::max() - 10, 10);
  EXPECT_EQ(window->MultipliedReward(), std::numeric_limits<std::int32_t>::max());
}

// Nothing is paid until a button is pressed; the normal button pays the total, and the wallet is
// saved before the coins fly.
TEST_F(CompleteWindowTest, TheRewardCountsUpAndThePlainRewardIsPaidOnPress) {
  Start(false, R"({"showDelayedButtons": "TRUE"})");
  window->OnEndingStarted(true);  // factor 3
  const int cash = player->Cash();
  window->ShowWindow(Reward(false, 120, 30));
  EXPECT_EQ(window->bonusCashMultiplierText->GetText(), "3X");
  // 0.1 / 0.25 = 0.4 of each amount: 30 gives 12, 120 gives 48, the total 150 gives 60, and the
  // tripled 450 gives 180.
  Step(1, 0.1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"12<sprite=0>", "48<sprite=0>", "60<sprite=0>", "180<sprite=0>"}))
      << "at 0.1 of 0.25 s, truncated";
  // 0.3 s in all, past the end of the count, so the full amounts stand.
  Step(2, 0.1);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"30<sprite=0>", "120<sprite=0>", "150<sprite=0>", "450<sprite=0>"}));
  EXPECT_EQ(player->Cash(), cash);

  // Held back for a second, then faded in over a quarter.
  EXPECT_FALSE(window->normalButtonCanvasGroup->interactable);
  StepSeconds(0.6);  // 0.9 s since shown
  EXPECT_FLOAT_EQ(window->normalButtonCanvasGroup->alpha, 0.0f);
  // 1.4 s in all, past the one-second hold and the quarter-second fade.
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(window->normalButtonCanvasGroup->alpha, 1.0f);
  EXPECT_TRUE(window->normalButtonCanvasGroup->interactable);

  window->GetStandardReward();
  EXPECT_EQ(player->Cash(), cash + 150);
  EXPECT_EQ(SavedCash(), cash + 150);
  // A lost fight restores the level, continues its state machine and goes on.
  EXPECT_EQ(duel->restores, 1);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"Continue"}));
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(window->IsHidden());
}

TEST_F(CompleteWindowTest, AWatchedVideoPaysTheMultipliedRewardInstead) {
  WriteRules(R"({"videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier"}]})");
  Start(true);
  // Puts the two-second gap between requests behind, so that this one can go through.
  clock_.Advance(5s);
  window->OnEndingStarted(true);  // factor 3
  const int cash = player->Cash();
  window->ShowWindow(Reward(true, 100, 50));
  Step(10);
  window->WatchAd();
  Step(2);
  EXPECT_TRUE(window->IsHidden()) << "hidden while the video plays";
  EXPECT_EQ(player->Cash(), cash);
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  // Three times the total of 150, paid in place of the plain 150 and not on top of it.
  EXPECT_EQ(player->Cash(), cash + 450);
  EXPECT_EQ(SavedCash(), cash + 450);
  EXPECT_EQ(screens->continueAdsWatched, 1);
  EXPECT_EQ(screens->calls, (std::vector<std::string>{"Change Opponent", "ChangeToNextOpponent"}));
  EXPECT_EQ(continued, 1);
  // Flushed before reading, so that pending events are among the records.
  Platform::AnalyticsPlugin::Flush();
  int watched = 0;
  for (const auto& record : Platform::AnalyticsPlugin::Records()) {
    // The kind of call is tested first, and its first argument is read as a string only if that
    // matches; std::get throws on another type.
    watched += record.call == "logEvent" && std::get<std::string>(record.arguments.at(0)) == "video_for_continue";
  }
  EXPECT_EQ(watched, 1);
}

// A failed video (here: asked for within two seconds of the last) pays nothing and brings the screen
// back, where the plain reward can still be taken.
TEST_F(CompleteWindowTest, AFailedVideoBringsTheScreenBack) {
  WriteRules(R"({"videoAdsConfigs": [{"placement": "Multiply", "type": "RewardMultiplier"}]})");
  Start(true);
  const int cash = player->Cash();
  window->ShowWindow(Reward(true, 100, 0));
  // The clock was not moved on before this request, so it falls within the gap and is refused.
  window->WatchAd();
  Step(10);
  EXPECT_FALSE(window->IsHidden());
  EXPECT_EQ(player->Cash(), cash);
  window->GetStandardReward();
  EXPECT_EQ(player->Cash(), cash + 100);
}

TEST_F(CompleteWindowTest, WonFightsHandOverByWhereTheyStand) {
  struct Case {
    const char* name;
    bool last, special;
    std::string boss;
    std::vector<std::string> calls;
    int restores, continues;
    bool stageShown;
  };
  // An ordinary win changes the opponent. The special level is restored and continued, as after a
  // loss. The last opponent of a map or a won boss car opens the stage window instead, and the
  // next step is left to it: no calls, no restore, no Continued.
  const std::vector<Case> cases = {
      {"middle", false, false, "", {"Change Opponent", "ChangeToNextOpponent"}, 0, 1, false},
      {"championship", false, true, "", {"Continue"}, 1, 1, false},
      {"last opponent", true, false, "", {}, 0, 0, true},
      {"boss car", false, false, "Tank", {}, 0, 0, true},
  };
  Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One window serves the cases in turn, so counters and windows are put back first. Otherwise a
    // stage window left open by "last opponent" would pass for a result of the "boss car" case.
    screens->calls.clear();
    duel->restores = 0;
    continued = 0;
    duel->lastOpponentOfMap = c.last;
    duel->specialLevel = c.special;
    stage->Hide(false);
    booster->Show(false);
    window->ShowWindow(Reward(true, 100, 0, c.boss));
    EXPECT_TRUE(booster->IsHidden()) << "a win hides the boost window";
    window->GetStandardReward();
    EXPECT_EQ(screens->calls, c.calls);
    EXPECT_EQ(duel->restores, c.restores);
    EXPECT_EQ(continued, c.continues);
    EXPECT_EQ(!stage->IsHidden(), c.stageShown);
  }
}

}  // namespace
