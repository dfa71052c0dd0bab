#include <gtest/gtest.h>

#include <string>

#include "engine/core/console.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/match/versus_manager.h"
#include "game/screens/common/level_link.h"
#include "tests/game/duel/level/level_test_support.h"

namespace GameTesting {
namespace {

// The screens' view of the shipped level: what the screens ask reaches the facade, its match and
// the player's car.
class LevelLinkTest : public LevelTest {
 protected:
  void Build() {
    StartFramework();
    BuildLevel();
    ASSERT_TRUE(UntilReady());
    link = &facade->GameObject().AddComponent<Game::Screens::LevelLink>();
  }

  Game::Screens::LevelLink* link = nullptr;
};

// A switch to a car the player owns calls back once its model drives; one the facade refuses (not
// owned, or not in the catalogue) never does, and the model stays.
TEST_F(LevelLinkTest, ACarSwitchCallsBackOnceItsModelIsInAndNeverWhenRefused) {
  Build();
  ASSERT_EQ(Game::Screens::IScreensLevel::Instance(), link);
  const std::string owned = player->carName();
  struct Case {
    std::string car;
    bool ommitUnlockedRestriction;
    bool loads;
  };
  const Case cases[] = {
      {owned, false, true},
      {"Hauler", false, false},
      {"NoSuchCar", true, false},
      {"Hauler", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.car);
    const auto* before = playerCar->car.Get();
    int loaded = 0;
    link->ChangePlayerCar(c.car, c.ommitUnlockedRestriction, [&] { ++loaded; });
    ASSERT_TRUE(StepUntil([&] { return loaded > 0; }, 3.0) == c.loads);
    Steps(10);
    EXPECT_EQ(loaded, c.loads ? 1 : 0) << "once, and only for a switch that loads";
    if (c.loads) {
      EXPECT_EQ(playerCar->car->LoadSetting()->uniqueName, c.car);
    } else {
      EXPECT_EQ(playerCar->car.Get(), before);
    }
  }
}

// The match's start and end, its analytics and the level's triggers, as the screens reach them.
TEST_F(LevelLinkTest, TheMatchsEventsAndCountersAreTheLevelsOwn) {
  Build();
  int played = 0;
  Engine::Connection playedSeen = link->PlayedEvent().Connect([&] { ++played; });
  EXPECT_EQ(&link->EndingStartedEvent(), &versus->EndingStarted);
  link->PlayMatch();
  EXPECT_EQ(played, 1);
  EXPECT_NE(versus->CurrentState(), Game::Car::VersusManager::State::BeforePlay);
  link->AddContinueAdWatched();
  link->AddContinueAdWatched();
  EXPECT_EQ(versus->Analytics().continueAdsWatched, 2);
  EXPECT_EQ(link->LosesInRow(), versus->LosesInRow());
  EXPECT_EQ(link->SpecialSkin(), facade->specialSkin);

  link->SetLevelTrigger("Jump");
  EXPECT_TRUE(logs_.Contains(Engine::LogKind::Warning, "The level has no trigger Jump"));
}

}  // namespace
}  // namespace GameTesting
