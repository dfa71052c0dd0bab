/*
 * Plays real matches to check what follows the cars on screen: the slow motion after a won fight,
 * the two lights that trail the cars, and the rig's choice of camera. The fixtures build on one
 * another: the base turns seconds into frames, one branch decides a fight and then raises the trap
 * event at a slow-motion component, another adds the rig and passes the match's events to an
 * animator as triggers. The match has to be built before the player's engine is set, play starts
 * or a rig is added, because these work on the match's own level and cars.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/render/light.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "game/content/camera_rig_content.h"
#include "game/duel/camera/camera_look_at_objects.h"
#include "game/duel/camera/player_light.h"
#include "game/duel/camera/slow_motion.h"
#include "game/duel/traps/trap_base.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/camera_rig/state_driven_camera.h"
#include "engine/camera_rig/virtual_camera.h"
#include "tests/game/duel/camera/level_animator_stand_in.h"
#include "tests/game/duel/match/match_test_support.h"

namespace GameTesting {
namespace {

using Game::Gameplay::PlayerLight;
using Game::SlowMotion::SlowMotion;
using TriggerWhen = SlowMotion::TriggerWhen;

// Differs from the normal scale of 1, and 0.25 is exact in binary, so the scale can be compared
// with == below.
constexpr float kFactor = 0.25f;

// The shipped match on real physics, stepped by frames of the unscaled delta.
class CameraMatchTest : public MatchTest {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame. With 0.02 s frames, 0.5 s is 25 frames
  // even if the division yields 24.999; a bare cast would drop one.
  void Seconds(double seconds) { Steps(static_cast<int>(seconds / kStep + 0.5)); }
};

// A fight of the shipped match played to its end, then traps going off with the slow motion
// listening.
class SlowMotionTest : public CameraMatchTest {
 protected:
  // The player wins with ten engine upgrades; it loses when its car is put on the finish line.
  void DecideFight(bool playerWins) {
    // Builds the match itself, so a test calls it first and creates its slow motion afterwards. It
    // returns void because the ASSERT macros need a function without a result.
    BuildMatch();
    SetPlayerEngine(playerWins ? 10 : 0);
    versus->Play();
    // The loss is forced by position: after ten frames of play the player's car keeps its x and y
    // and takes the finish line's z. Waiting for an engine of 0 to lose by itself would tie the
    // test to the balance of the cars.
    if (!playerWins) {
      Steps(10);
      const glm::vec3 at = playerCar->Transform().Position();
      playerCar->Transform().SetPosition({at.x, at.y, level->finishPosition.z});
    }
    // Stops at the line or after 3000 frames, a minute of match time at 0.02 s each, so a fight
    // that stalls fails the assertion below instead of looping for good.
    for (int i = 0; i < 3000 && !versus->IsCarReachedLine(); ++i) Steps(1);
    ASSERT_TRUE(versus->IsCarReachedLine()) << "no car reached the line";
    ASSERT_EQ(versus->IsPlayerWon(), playerWins);
  }

  // The component notes the physics step in force when it is created, so a test that wants another
  // default step sets it before calling this. The trigger setting and the factor are filled in
  // afterwards, before a trap is raised.
  SlowMotion& MakeSlowMotion(TriggerWhen when) {
    auto& slow = Engine::SceneObject::Create("Slow Motion").AddComponent<SlowMotion>();
    slow.triggerWhen = when;
    slow.slowMotionFactor = kFactor;
    return slow;
  }

  // Both values have to change together. If only the step or only the scale moved, this and
  // AtNormalSpeed() would both be false, which is why the tests check the two separately.
  static bool Slowed() {
    return Engine::Time::FixedDeltaTime() == 0.01f && Engine::Time::TimeScale() == kFactor;
  }
  static bool AtNormalSpeed() { return Engine::Time::FixedDeltaTime() == 0.02f && Engine::Time::TimeScale() == 1.0f; }
};

// The fight is won once and each row reuses that finished match, changing only the level's two
// flags and the component's setting.
TEST_F(SlowMotionTest, ATrapAfterTheWinSlowsTheFightsItsSettingNames) {
  DecideFight(true);
  struct Case {
    TriggerWhen when;
    bool boss;
    bool special;
    bool slowed;
  };
  // Each setting appears with a fight that it slows, and the two narrower ones also with a plain
  // fight that they must leave alone.
  const Case cases[] = {
      {TriggerWhen::AllFights, false, false, true},
      {TriggerWhen::BossFight, true, false, true},
      {TriggerWhen::BossFight, false, false, false},
      // A championship fight against an opponent who is no boss plays at normal speed here.
      {TriggerWhen::BossFight, false, true, false},
      {TriggerWhen::BossAndSpecialFights, false, true, true},
      {TriggerWhen::BossAndSpecialFights, true, false, true},
      {TriggerWhen::BossAndSpecialFights, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setting " << static_cast<int>(c.when) << ", boss " << c.boss << ", special "
                                      << c.special);
    // A new component for each row, so isSlowMotion cannot be left over from the row before.
    auto& slow = MakeSlowMotion(c.when);
    // Both flags are written in every row, since the level is shared and a true from an earlier
    // row would otherwise stay.
    level->bossFight = c.boss;
    level->specialLevel = c.special;
    Game::Trap::TrapBase::Played.Raise();
    EXPECT_EQ(slow.isSlowMotion, c.slowed);
    EXPECT_EQ(Slowed(), c.slowed);
    EXPECT_EQ(AtNormalSpeed(), !c.slowed);
    // The component goes away while its slow motion may still be running, and normal speed is
    // expected one frame later. The next row relies on that: it has to start at 0.02 s and scale 1
    // for its own result to mean anything.
    Engine::Destroy(slow.GameObject());
    Steps(1);
    EXPECT_TRUE(AtNormalSpeed()) << "a slow motion that goes away gives the speed back";
  }
}

// Uses the widest setting with both flags on, so the lost fight is the one thing left that can
// keep the speed normal.
TEST_F(SlowMotionTest, NothingSlowsWhenTheOpponentWon) {
  DecideFight(false);
  auto& slow = MakeSlowMotion(TriggerWhen::AllFights);
  level->bossFight = true;
  level->specialLevel = true;
  Game::Trap::TrapBase::Played.Raise();
  EXPECT_FALSE(slow.isSlowMotion);
  EXPECT_TRUE(AtNormalSpeed());
}

TEST_F(SlowMotionTest, TheSlowMotionLastsItsRealSecondsAndRestoresTheStepAndTheScale) {
  DecideFight(true);
  auto& slow = MakeSlowMotion(TriggerWhen::AllFights);
  // Set by hand so that the waits below, 0.5 s and then 0.52 s, fall on either side of its end.
  slow.duration = 1.0f;
  Game::Trap::TrapBase::Played.Raise();
  ASSERT_TRUE(Slowed());

  // Physics steps at 0.01 s of the slowed clock: a real 0.5 s is 0.125 s of game time, 12 steps.
  const float fixedBefore = Engine::Time::FixedTime();
  Seconds(0.5);
  EXPECT_TRUE(slow.isSlowMotion);
  // The slowed clock should move 0.5 * 0.25 = 0.125 s, but it moves in whole steps of 0.01 s, so
  // 0.12 is as good. The tolerance is just over one step.
  EXPECT_NEAR(Engine::Time::FixedTime() - fixedBefore, 0.5f * kFactor, 0.011f);
  // The elapsed time is counted in real seconds: 0.5 here, while the slowed clock has moved only
  // about 0.125.
  EXPECT_NEAR(slow.slowMotionTimeElapsed, 0.5f, 1e-4f);

  // Frame times summed in single precision reach the second a frame late at most.
  Seconds(0.52);
  EXPECT_FALSE(slow.isSlowMotion);
  EXPECT_TRUE(AtNormalSpeed());
  // Back to zero at the end, so the next slow motion does not start with its second already used
  // up.
  EXPECT_FLOAT_EQ(slow.slowMotionTimeElapsed, 0.0f);

  // A second trap in the same fight slows it again for the whole duration.
  Game::Trap::TrapBase::Played.Raise();
  EXPECT_TRUE(Slowed());
  Seconds(1.02);
  EXPECT_TRUE(AtNormalSpeed());
}

TEST_F(SlowMotionTest, TheDefaultStepIsTheOneAtCreation) {
  DecideFight(true);
  // Neither the usual 0.02 nor the slowed 0.01, so a component that restored a fixed number
  // instead of the step it found would be caught. It has to come before the component is created.
  Engine::Time::SetFixedDeltaTime(0.025f);
  auto& slow = MakeSlowMotion(TriggerWhen::AllFights);
  EXPECT_FLOAT_EQ(slow.defaultFixedDeltaTime, 0.025f);
  Game::Trap::TrapBase::Played.Raise();
  // The duration is left at the component's own value here, so this wait has to outlast it.
  Seconds(1.1);
  EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), 0.025f);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

class PlayerLightTest : public CameraMatchTest {};

TEST_F(PlayerLightTest, EachLightFollowsItsCarAndTurnsToIt) {
  BuildMatch();
  struct Case {
    PlayerLight::TargetType type;
    Engine::Transform* expected;
  };
  const Case cases[] = {{PlayerLight::TargetType::Player, &player->Transform()},
                        {PlayerLight::TargetType::Opponent, &opponentCar->Transform()}};
  for (const auto& c : cases) {
    auto& object = Engine::SceneObject::Create("Light");
    // Kept inactive until its fields are filled in. The target is looked up on activation from
    // targetType, so adding the component to an active object would look it up before the type was
    // set.
    object.SetActive(false);
    object.Transform().SetPosition({20.0f, 20.0f, 20.0f});
    auto& light = object.AddComponent<PlayerLight>();
    light.targetType = c.type;
    light.posOffset = {0.0f, 10.0f, 0.0f};
    light.moveSpeed = 5.0f;
    light.lookAtSpeed = 1000.0f;
    object.SetActive(true);
    ASSERT_EQ(light.target.Get(), c.expected);

    // A tenth of the way each 0.02 s frame at speed 5; the turn at this speed is whole at once.
    const glm::vec3 goal = c.expected->Position() + light.posOffset;
    const glm::vec3 from = object.Transform().Position();
    Steps(1);
    // Speed 5 over a 0.02 s frame gives the 0.1. The target's position is read again after the
    // step, and the tolerance leaves room for the car settling on its physics.
    const glm::vec3 expected = from + 0.1f * (c.expected->Position() + light.posOffset - from);
    EXPECT_LT(glm::distance(object.Transform().Position(), expected), 0.05f);
    const glm::vec3 towards = glm::normalize(c.expected->Position() - object.Transform().Position());
    EXPECT_NEAR(glm::dot(object.Transform().Forward(), towards), 1.0f, 1e-3f);
    Seconds(3.0);
    // After 150 more frames, 0.9 to the power of 150 leaves almost nothing of the distance. The
    // goal was taken before the first frame, so this also needs the car to stay where it was; the
    // match is never started here.
    EXPECT_LT(glm::distance(object.Transform().Position(), goal), 0.1f);
  }
}

TEST_F(PlayerLightTest, TheRigAimsItsCamerasAndLightsAtTheMatchsCars) {
  BuildMatch();
  auto& rig = Game::Content::AddCameraRig(level->GameObject());
  Steps(1);
  auto* table = Game::Gameplay::CameraLookAtObjects::Instance();
  ASSERT_NE(table, nullptr);
  using LookAt = Game::Gameplay::CameraLookAtSetter::LookAtObject;
  EXPECT_EQ(table->GetLookAtObject(LookAt::Player), &player->Transform());
  EXPECT_EQ(table->GetLookAtObject(LookAt::Opponent), &opponentCar->Transform());
  auto* keyLight = rig.Transform().Find(std::string(Game::Content::kPlayerLightName));
  auto* fillLight = rig.Transform().Find(std::string(Game::Content::kOpponentLightName));
  ASSERT_NE(keyLight, nullptr);
  ASSERT_NE(fillLight, nullptr);
  EXPECT_EQ(keyLight->GameObject().GetComponent<PlayerLight>()->target.Get(), &player->Transform());
  EXPECT_EQ(fillLight->GameObject().GetComponent<PlayerLight>()->target.Get(), &opponentCar->Transform());
  EXPECT_NE(keyLight->GameObject().GetComponent<Engine::Light>(), nullptr);
  auto* slowObject = rig.Transform().Find(std::string(Game::Content::kSlowMotionName));
  ASSERT_NE(slowObject, nullptr);
  EXPECT_EQ(slowObject->GameObject().GetComponent<SlowMotion>()->triggerWhen, TriggerWhen::BossAndSpecialFights);
}

// The rig on the shipped match, its state-driven camera following a level animator whose triggers
// the match's events set, as the level's state machine sets them.
class MatchCameraTest : public CameraMatchTest {
 protected:
  // Needs a built match and has to run before versus->Play(): the Played handler is connected
  // here, and a match started earlier would leave the animator without its "Play" trigger.
  void BuildRig() {
    std::string error;
    auto controller = Engine::AnimatorController::Parse(LevelAnimatorStandIn(), error);
    ASSERT_TRUE(controller.has_value()) << error;
    animator = &Engine::SceneObject::Create("Animator").AddComponent<Engine::Animator>(std::move(*controller));
    auto& rig = Game::Content::AddCameraRig(level->GameObject());
    states = rig.GetComponentInChildren<Engine::StateDrivenCamera>();
    ASSERT_NE(states, nullptr);
    // The camera asks for the state through a Ref that is checked at each call, so once the
    // animator is gone it gets an empty name instead of reading a dead object.
    Engine::Ref<Engine::Animator> source = animator;
    states->stateSource = [source] { return source ? source->CurrentStateName() : std::string(); };
    played_ = versus->Played.Connect([this] { animator->SetTrigger("Play"); });
    ending_ = versus->EndingStarted.Connect(
        [this](bool won) { animator->SetTrigger(won ? "Player Wins" : "Opponent Wins"); });
  }

  // An empty name when no camera is live, so a comparison fails with a readable message instead of
  // a null access.
  std::string LiveCamera() const {
    auto* live = states->LiveChild();
    return live != nullptr ? live->GameObject().Name() : std::string();
  }

  Engine::Animator* animator = nullptr;
  Engine::StateDrivenCamera* states = nullptr;

 private:
  Engine::Connection played_;
  Engine::Connection ending_;
};

// With the parameter the player wins; without it the opponent does.
class MatchEndingCameraTest : public MatchCameraTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MatchEndingCameraTest, TheMatchsStatesChooseTheCameraThatFilmsThem) {
  using State = Game::Car::VersusManager::State;
  const bool playerWins = GetParam();
  BuildMatch();
  BuildRig();
  // Time for the start camera to settle before its state is checked.
  Seconds(2.5);
  EXPECT_EQ(versus->CurrentState(), State::BeforePlay);
  EXPECT_EQ(LiveCamera(), Game::Content::kStartCamera);

  SetPlayerEngine(playerWins ? 10 : 0);
  versus->Play();
  Seconds(0.5);
  EXPECT_EQ(versus->CurrentState(), State::Playing);
  EXPECT_EQ(LiveCamera(), Game::Content::kPullCamera);

  if (!playerWins) {
    const glm::vec3 at = playerCar->Transform().Position();
    playerCar->Transform().SetPosition({at.x, at.y, level->finishPosition.z});
  }
  for (int i = 0; i < 3000 && !versus->IsCarReachedLine(); ++i) Steps(1);
  // One more frame after the line is reached, so that the trigger set by the ending can pass
  // through the animator to the choice of camera.
  Steps(1);
  EXPECT_EQ(versus->CurrentState(), playerWins ? State::ReachingNextOpponentSolo : State::OpponentWinning);
  EXPECT_EQ(LiveCamera(), playerWins ? Game::Content::kWinCamera : Game::Content::kLossCamera);
  // The live child comes as a more general camera type; the follow target is read through
  // VirtualCamera.
  auto* live = dynamic_cast<Engine::VirtualCamera*>(states->LiveChild());
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->follow.Get(), &player->Transform()) << "both endings follow the player's car";
}

// Names the two runs after the outcome, so a failure shows PlayerWins or OpponentWins instead of
// an index.
INSTANTIATE_TEST_SUITE_P(Endings, MatchEndingCameraTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "PlayerWins" : "OpponentWins"); });

}  // namespace
}  // namespace GameTesting
