/*
 * Checks which view the stage completed window shows after a fight, what its buttons grant and
 * when play goes on. Start builds the level, the shop and the window with its widgets; a case then
 * sets whether the opponent was the last of the map and passes a reward to ShowWindow. From there
 * a boss car leads to a video offer, a grant by the next button or a mere presentation. Shown sums
 * up the visible state as one string, so each case can follow the window from view to view until
 * it is hidden.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_config.h"
#include "game/screens/stage/stage_completed_window.h"
#include "platform/desktop/analytics_plugin.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "tests/game/screens/screens_fixture.h"

namespace {

using namespace std::chrono_literals;
using Game::Car::RewardInfo;
using Game::Screens::StageCompletedWindow;

// Flushes first, so that events still waiting are among the records. Other calls to the plugin are
// recorded too, hence the filter; the first argument of logEvent is the event's name.
std::vector<std::string> SentEvents() {
  Platform::AnalyticsPlugin::Flush();
  std::vector<std::string> names;
  for (const auto& record : Platform::AnalyticsPlugin::Records()) {
    if (record.call == "logEvent") names.push_back(std::get<std::string>(record.arguments.at(0)));
  }
  return names;
}

// An empty name means a win without a boss car.
RewardInfo Won(std::string bossCar = "") {
  RewardInfo reward;
  reward.isWon = true;
  reward.totalReward = 100;
  reward.newUnlockedCar = std::move(bossCar);
  return reward;
}

class StageCompletedTest : public GameTesting::ScreensTest {
 protected:
  StageCompletedTest() {
    WriteConfig("", R"("localization": {"defaultLanguage": "English",
      "languages": [{"name": "English", "cultureInfoName": "en-US"}],
      "languageTranslationsCollection": {"english": {"next_stage": "Next stage!", "new_epic_car": "New epic car!",
        "next": "Next", "go": "Go", "player": "Driver"}}})");
  }

  void Start(bool withAds = false, const std::string& remote = "") {
    if (withAds) {
      // StartRemote takes the remote values as an argument while StartAds does not, so with ads
      // they must be written beforehand.
      if (!remote.empty()) WriteRemote(remote);
      StartAds();
    } else {
      StartRemote(remote);
    }
    MakeLevel();
    CreateShop();
    auto& levels = Engine::SceneObject::Create("Levels");
    current = &levels.AddComponent<Game::Level::LevelConfig>();
    duel->currentConfig = current;
    auto& object = Engine::SceneObject::Create("StageCompleted");
    window = &object.AddComponent<StageCompletedWindow>();
    const auto child = [&](const char* name) -> Engine::SceneObject& {
      auto& made = Engine::SceneObject::Create(name);
      made.Transform().SetParent(&object.Transform(), false);
      return made;
    };
    window->nextButton = &child("Next").AddComponent<Engine::Button>();
    window->buttonText = &child("Caption").AddComponent<Engine::Text>();
    window->descText = &child("Description").AddComponent<Engine::Text>();
    window->mapImage = &child("Picture").AddComponent<Engine::Image>();
    // As the scene has them: the video block waits switched off.
    window->unlockCarByAdObject = &child("VideoBlock");
    window->unlockCarByAdObject->SetActive(false);
    window->normalUnlockObject = &child("NormalBlock");
    window->Initialize();
    // The window reports its end in two ways, as an event that carries the reward and as a plain
    // one. Each has its own counter, so a case can tell that both were raised exactly once.
    window->Continued += [this](const RewardInfo&) { ++continued; };
    window->onContinue += [this] { ++boundContinues; };
    Step(1);
  }

  // What the window shows: hidden, or its description, caption and which block.
  std::string Shown() const {
    if (window->IsHidden()) return "hidden";
    const bool video = window->unlockCarByAdObject->ActiveSelf();
    // Checked at each look at a visible window: exactly one of the two blocks may be on, never
    // both and never neither.
    EXPECT_NE(video, window->normalUnlockObject->ActiveSelf());
    return window->descText->GetText() + " / " + window->buttonText->GetText() + (video ? " / video" : " / normal");
  }
  void PressNext() { window->nextButton->Press(); }

  StageCompletedWindow* window = nullptr;
  Game::Level::LevelConfig* current = nullptr;
  int continued = 0;
  int boundContinues = 0;
};

TEST_F(StageCompletedTest, TheLastOpponentOfALevelPresentsTheNextStage) {
  Start();
  duel->lastOpponentOfMap = true;
  window->ShowWindow(Won());
  EXPECT_EQ(Shown(), "Next stage! / Go / normal");
  PressNext();
  EXPECT_EQ(duel->restores, 1);
  EXPECT_EQ(Shown(), "hidden");
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(boundContinues, 1);
  // Go took its own listener away: another press does nothing.
  PressNext();
  EXPECT_EQ(duel->restores, 1);
}

TEST_F(StageCompletedTest, LossesAndMiddleFightsWithoutABossShowNothing) {
  Start();
  // A default reward is not a win, so nothing appears, whatever the opponent was.
  window->ShowWindow(RewardInfo{});
  EXPECT_EQ(Shown(), "hidden");
  duel->lastOpponentOfMap = false;
  window->ShowWindow(Won());
  EXPECT_EQ(Shown(), "hidden");
}

// One row of the table. The field last tells whether the opponent was the map's last,
// offeredForVideo what the car itself answers once the window is up, and givenByNext whether the
// next button hands the car over.
struct BossCase {
  const char* name;
  const char* remote;
  bool last;
  const char* shown;
  bool offeredForVideo;
  bool givenByNext;
};
void PrintTo(const BossCase& c, std::ostream* out) { *out << c.name; }

class BossCarTest : public StageCompletedTest, public ::testing::WithParamInterface<BossCase> {};

// A boss car on the last opponent: offered for a video (and marked for the garage), or given by the
// next button when remote configuration says so; too early a room or a middle fight only presents it.
TEST_P(BossCarTest, ABossCarIsOfferedGivenOrOnlyPresented) {
  const auto& c = GetParam();
  Start(false, c.remote);
  duel->lastOpponentOfMap = c.last;
  window->ShowWindow(Won("Tank"));
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_EQ(Car("Tank")->CanBeUnlockedByVideo(), c.offeredForVideo);
  // If the button gives the car, this press only moves on to the next stage view and a second
  // press closes the window. Otherwise this press closes it. Either way the level is restored
  // once.
  PressNext();
  EXPECT_EQ(player->IsCarOwned("Tank"), c.givenByNext);
  if (c.givenByNext) {
    ASSERT_EQ(screens->carChanges.size(), 1u);
    EXPECT_EQ(screens->carChanges[0].car, "Tank");
    EXPECT_EQ(Shown(), "Next stage! / Go / normal");
    PressNext();
  }
  EXPECT_EQ(duel->restores, 1);
  EXPECT_EQ(Shown(), "hidden");
}

// Video and Plain differ only in the flag. "True" here and "true" in the case below both switch
// the offer on, so the spelling in capitals does not matter. MiddleFight still presents its car,
// while a middle win without one shows nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BossCarTest,
    // The next button sits in the normal block, out of sight behind the video block, and still carries
    // the grant.
    ::testing::Values(BossCase{"Video", R"({"unlock_boss_by_rewarded_video": "True"})", true, "New epic car! / Next / video", true, true},
                      BossCase{"Plain", R"({"unlock_boss_by_rewarded_video": "FALSE"})", true,
                               "New epic car! / Next / normal", false, true},
                      BossCase{"EarlyRoom", R"({"unlock_boss_by_rewarded_video_rooms_count": "3"})", true,
                               "New epic car! / Go / normal", false, false},
                      BossCase{"MiddleFight", R"({"other": "1"})", false, "New epic car! / Go / normal", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageCompletedTest, AWatchedVideoGivesTheBossCarAndDeclinedItStaysForTheGarage) {
  WriteRules(R"({"videoAdsConfigs": [{"placement": "TryCar", "type": "TryCar"}]})");
  Start(true, R"({"unlock_boss_by_rewarded_video": "true"})");
  duel->lastOpponentOfMap = true;
  clock_.Advance(5s);
  window->ShowWindow(Won("Tank"));
  window->UnlockCarByAd();
  Step(2);
  EXPECT_FALSE(window->unlockCarByAdObject->ActiveSelf()) << "hidden while the video plays";
  // Closing succeeds only if a video is really on screen. The steps after it give the result time
  // to reach the window, and only then is the car expected to be owned.
  ASSERT_TRUE(Platform::DesktopMediationSdk::Instance().CloseFullscreen());
  StepSeconds(1.5);
  EXPECT_TRUE(player->IsCarOwned("Tank"));
  ASSERT_EQ(screens->carChanges.size(), 1u);
  const auto events = SentEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "new_car_unlocked_Tank"), events.end());
  EXPECT_EQ(Shown(), "Next stage! / Go / normal");

  // Declined: the next-stage view, the car not given but still offered in the garage.
  window->ShowWindow(Won("Pickup"));
  window->NoThansk();
  EXPECT_EQ(Shown(), "Next stage! / Go / normal");
  EXPECT_FALSE(player->IsCarOwned("Pickup"));
  EXPECT_TRUE(Car("Pickup")->CanBeUnlockedByVideo());
}

TEST_F(StageCompletedTest, AnUnknownBossCarFallsBackToTheNextStage) {
  Start();
  duel->lastOpponentOfMap = true;
  window->ShowWindow(Won("Spaceship"));
  EXPECT_EQ(Shown(), "Next stage! / Go / normal");
  // The missing car is reported once, and the window goes on as for a win without a boss.
  EXPECT_EQ(ErrorCount("No car load setting found! (Spaceship)"), 1u);
}

}  // namespace
