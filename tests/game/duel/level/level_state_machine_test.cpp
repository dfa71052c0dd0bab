#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/scene/scene_object.h"
#include "game/duel/level/level_state_machine.h"
#include "game/duel/match/versus_manager.h"
#include "tests/game/duel/duel_world_test.h"

namespace GameTesting {
namespace {

using Game::Level::LevelStateMachine;

// What happens to the level, in the words of the table below.
enum class Step {
  Play,            // the match started
  PlayerWins,      // the ending started, the player won
  OpponentWins,    // the ending started, the opponent won
  FarAway,         // the winner drove far away
  Continue,        // the loser was trapped, a lost fight was left, or the garage closed
  ChangeOpponent,  // the result screen brings the next opponent in
  SelectCar,       // the garage opened
  DriveIn,         // the next opponent's drive-in took its time
};

struct Case {
  const char* name;
  std::vector<Step> steps;
  // The level animator's state after each step.
  std::vector<std::string> states;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The shipped level animator under a level object with the state machine and a match whose
// events the test raises.
class LevelStateMachineTest : public DuelWorldTest, public ::testing::WithParamInterface<Case> {
 protected:
  LevelStateMachineTest() {
    auto& level = Engine::SceneObject::Create("Level");
    level.SetActive(false);
    machine = &level.AddComponent<LevelStateMachine>();
    animator = &Child(level, "Animator").AddComponent<Engine::Animator>(
        Engine::AnimatorController::Load("Level/LevelAnimator"));
    match = &Child(level, "Match").AddComponent<Game::Car::VersusManager>();
    level.SetActive(true);
    Steps(1);
  }

  void Do(Step step) {
    switch (step) {
      case Step::Play: match->Played.Raise(); break;
      case Step::PlayerWins: match->EndingStarted.Raise(true); break;
      case Step::OpponentWins: match->EndingStarted.Raise(false); break;
      case Step::FarAway: match->PlayerFarAway.Raise(); break;
      case Step::Continue: machine->Continue(); break;
      case Step::ChangeOpponent: machine->ChangeOpponent(); break;
      case Step::SelectCar: machine->EnableCarSelectView(); break;
      case Step::DriveIn: Seconds(2.5); break;
    }
    Steps(2);
  }

  LevelStateMachine* machine = nullptr;
  Engine::Animator* animator = nullptr;
  Game::Car::VersusManager* match = nullptr;
};

TEST_P(LevelStateMachineTest, TheLevelsAnimatorFollowsTheFlow) {
  const Case& c = GetParam();
  ASSERT_EQ(c.steps.size(), c.states.size());
  EXPECT_EQ(machine->Animator(), animator) << "the first animator among the children";
  EXPECT_EQ(animator->CurrentStateName(), "Start");
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    Do(c.steps[i]);
    EXPECT_EQ(animator->CurrentStateName(), c.states[i]) << "after step " << i;
  }
  EXPECT_EQ(CountLogs(Engine::LogKind::Warning), 0) << "every trigger the machine sets is the animator's";
}

using S = Step;
INSTANTIATE_TEST_SUITE_P(
    Flows, LevelStateMachineTest,
    ::testing::Values(
        Case{"LostFight", {S::Play, S::OpponentWins, S::Continue, S::Continue, S::Play},
             {"Gameplay", "Opponent Wins", "Start", "Start", "Gameplay"}},
        // The trapped loser's Continue waits until the next opponent has driven in.
        Case{"WonFightThenNextOpponent",
             {S::Play, S::PlayerWins, S::Continue, S::FarAway, S::ChangeOpponent, S::DriveIn, S::Play},
             {"Gameplay", "Player Wins", "Player Wins", "Player Far Away", "Change Opponent", "Start", "Gameplay"}},
        Case{"WonFightNextOpponentWithoutFarAway", {S::Play, S::PlayerWins, S::Continue, S::ChangeOpponent, S::DriveIn},
             {"Gameplay", "Player Wins", "Player Wins", "Change Opponent", "Start"}},
        // The last fight of a map, or a championship fight: the next fight starts from the win.
        Case{"WonLastFightOfTheMap", {S::Play, S::PlayerWins, S::Continue, S::Continue, S::Play, S::OpponentWins},
             {"Gameplay", "Player Wins", "Player Wins", "Player Wins", "Gameplay", "Opponent Wins"}},
        // A Continue left over from a retry is spent at once and does not end the next loss early.
        Case{"LeftoverContinueDoesNotLeak", {S::Play, S::OpponentWins, S::Continue, S::Continue, S::Play, S::OpponentWins},
             {"Gameplay", "Opponent Wins", "Start", "Start", "Gameplay", "Opponent Wins"}},
        Case{"Garage", {S::SelectCar, S::Continue, S::Play}, {"Select Car", "Start", "Gameplay"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GameTesting
