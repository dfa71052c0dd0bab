/*
 * Takes the trap kinds through arming, going off and being put back, and checks what each call
 * leaves behind in bodies, colliders, particles, sounds and animator states. A test builds the
 * trap on a root object, fills in its fields by hand and then activates the root, because the
 * resting state is expected right after activation. Prepare, Play and Restore are called directly,
 * and Steps or Seconds move the world on in between, so a check straight after a call sees its
 * immediate effect and a later one sees timed or physical results. The play counter and the haptic
 * list come from the fixture and add up over a test, so a later expectation includes the earlier
 * plays.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/random.h"
#include "engine/physics/sphere_collider.h"
#include "game/duel/traps/ball_trap.h"
#include "game/duel/traps/bridge_destroy_trigger.h"
#include "game/duel/traps/bridge_trap.h"
#include "game/duel/traps/cannon_trap.h"
#include "game/duel/traps/catapult_trap.h"
#include "game/duel/traps/chimney_trap.h"
#include "game/duel/traps/container_trap.h"
#include "game/duel/traps/harvester_trap.h"
#include "game/duel/traps/kamikaze_trap.h"
#include "game/duel/traps/lava_hole_trap.h"
#include "game/duel/traps/pendulum_trap.h"
#include "game/duel/traps/pipe_trap.h"
#include "game/duel/traps/saw_hole.h"
#include "game/duel/traps/saw_trap.h"
#include "game/duel/traps/spikes_hole_trap.h"
#include "game/duel/traps/spikes_wall.h"
#include "game/duel/traps/spikes_walls_trap.h"
#include "game/duel/traps/tnt_trap.h"
#include "game/duel/traps/train_trap.h"
#include "game/duel/traps/truck_trap.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/duel/traps/trap_test_support.h"

namespace {

using Engine::SceneObject;
using namespace Game::Trap;

// Haptics() is compared as a list of plain ints, so the enum value is converted once here.
constexpr int kLightImpact = static_cast<int>(Game::Level::HapticTypes::LightImpact);

// Compares the straight-line distance, not each axis, and a distance equal to the tolerance still
// passes. It suits places reached by movement or through parent transforms; where a trap writes
// back a stored rest value, the tests compare exactly instead.
bool Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) { return glm::distance(a, b) <= tolerance; }

using TrapKindsTest = GameTesting::TrapTest;

// The same sound name serves for arming and going off at first, which is enough to show that
// Prepare starts a sound without counting as a play.
TEST_F(TrapKindsTest, TheBaseArmsWithItsSoundAndGoesOffWithHapticEventAndSoundThenFallsSilent) {
  auto& root = Root("Pendulum");
  auto& trap = root.AddComponent<PendulumTrap>();
  trap.PrepareSound = "TireBurn";
  trap.PlaySound = "TireBurn";
  root.SetActive(true);

  trap.Prepare();
  EXPECT_TRUE(SoundPlaying("TireBurn"));
  EXPECT_EQ(played, 0);
  // From here the arming sound differs from the play sound. With TireBurn in both fields, the
  // checks after Play could not tell the sound that has to stop from the one that has to run.
  trap.PrepareSound = "Click";
  trap.Prepare();
  trap.Play();
  Steps(1);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(Haptics(), std::vector<int>{kLightImpact});
  EXPECT_FALSE(SoundPlaying("Click")) << "the arming sound stops when the trap goes off";
  EXPECT_TRUE(SoundPlaying("TireBurn"));
  trap.Restore();
  Steps(1);
  EXPECT_FALSE(SoundPlaying("TireBurn"));

  // This switch is shared by the traps rather than held by one of them. With it off, Play still
  // counts, taking the counter to 2, while the haptic list keeps the single entry from the first
  // play. A changed HapticTape must not get round the switch.
  Game::Level::Vibrations::enabled = false;
  trap.HapticTape = Game::Level::HapticTypes::HeavyImpact;
  trap.Play();
  EXPECT_EQ(played, 2);
  EXPECT_EQ(Haptics().size(), 1u) << "no haptic while vibration is off";
}

// The traps are bare temporaries with no scene object and no activation, so the value has to be in
// place as soon as construction ends.
TEST_F(TrapKindsTest, TheTntAndTrainTrapsTapLightlyAndEveryKindDefaultsToIt) {
  EXPECT_EQ(TntTrap().HapticTape, Game::Level::HapticTypes::LightImpact);
  EXPECT_EQ(TrainTrap().HapticTape, Game::Level::HapticTypes::LightImpact);
  EXPECT_EQ(SawTrap().HapticTape, Game::Level::HapticTypes::LightImpact);
}

TEST_F(TrapKindsTest, TheBallRollsOntoTheSpotAndExplodesThereAndARestoreMidwayCancelsTheBlast) {
  auto& root = Root("Ball", {0.0f, 0.0f, 40.0f});
  auto& trap = root.AddComponent<BallTrap>();
  trap.ball = &Body(root, "Ball", BallTrap::kBallRestLocalPosition, true);
  auto& blast = Child(root, "Blast").AddComponent<Engine::SphereCollider>();
  blast.SetIsTrigger(true);
  trap.explosionCollider = &blast;
  trap.explosionParticles = &Particles(root, "Explosion");
  // Half a second puts the two waits of 0.3 s on either side of the arrival: at 0.3 s the blast
  // must still be off, at 0.6 s the ball has arrived and the blast is on.
  trap.duration = 0.5f;
  root.SetActive(true);
  EXPECT_FALSE(blast.Enabled());

  trap.Play();
  EXPECT_EQ(played, 1) << "the base runs at once";
  Seconds(0.3);
  EXPECT_FALSE(blast.Enabled());
  Seconds(0.3);
  // The target is the root's own origin, so the ball's world position is compared with the place
  // given to Root.
  EXPECT_TRUE(Near(trap.ball->Transform().Position(), {0.0f, 0.0f, 40.0f}));
  EXPECT_TRUE(blast.Enabled());
  EXPECT_TRUE(trap.explosionParticles->IsPlaying());
  EXPECT_TRUE(SoundPlaying("Explosion"));

  // Restore is checked without stepping the world: the blast collider, the ball's place and the
  // live particles must all be reset by the time the call returns.
  trap.Restore();
  EXPECT_FALSE(blast.Enabled());
  EXPECT_EQ(trap.ball->Transform().LocalPosition(), BallTrap::kBallRestLocalPosition);
  EXPECT_EQ(trap.explosionParticles->ParticleCount(), 0);
  EXPECT_FALSE(trap.explosionParticles->IsPlaying());

  // The second run is cut off at 0.2 s of 0.5 s. The wait of 0.6 s then reaches 0.8 s after Play,
  // well past the moment when a blast still pending would have switched the collider on.
  trap.Play();
  Seconds(0.2);
  trap.Restore();
  Seconds(0.6);
  EXPECT_FALSE(blast.Enabled()) << "a restored trap does not go off later";
  EXPECT_EQ(trap.ball->Transform().LocalPosition(), BallTrap::kBallRestLocalPosition);
}

TEST_F(TrapKindsTest, TheBridgeGoesOffOnlyWhenSomethingFallsIntoItsDestroyTriggerOncePerPlay) {
  Ground({40.0f, 1.0f, 40.0f});
  auto& root = Root("Bridge", {0.0f, 3.0f, 0.0f});
  auto& trap = root.AddComponent<BridgeTrap>();
  auto& bridge = Child(root, "Bridge");
  trap.fullBridge = &bridge;
  // The pieces start kinematic and, once the root is active, hidden. The whole bridge and its
  // pieces are two sets of objects of which one is shown at a time, and the collapse is a swap
  // between them.
  for (float x : {-1.0f, 1.0f}) trap.bridgePieces.emplace_back(&Body(root, "Piece", {x, 0.0f, 0.0f}, true));
  trap.trapTrigger = &Trigger(root, "Trap", {0.0f, 0.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
  auto& cube = Child(root, "DestructionCube");
  trap.destructionCube = &cube.Transform();
  // With the root at height 3 this volume is centred at 3 - 2 = 1. The bodies dropped below start
  // at 3 - 0.5 = 2.5, so they have to fall before they reach it.
  auto& destroy = Trigger(root, "Destroy", {0.0f, -2.0f, 0.0f}, {4.0f, 1.0f, 4.0f});
  destroy.GameObject().AddComponent<BridgeDestroyTrigger>();
  root.SetActive(true);
  EXPECT_FALSE(trap.trapTrigger->Enabled());
  EXPECT_TRUE(bridge.ActiveSelf());
  for (auto& piece : trap.bridgePieces) EXPECT_FALSE(piece->GameObject().ActiveSelf());

  // Falling in before the bridge was played does nothing.
  auto& early = Body(root, "Early", {0.0f, -0.5f, 0.0f}, false, glm::vec3(0.3f));
  Seconds(0.5);
  EXPECT_EQ(played, 0);
  // Removed so that this body cannot be the one that sets the bridge off after Play.
  Engine::Destroy(early.GameObject());

  // For this trap Play merely arms: it enables the trap trigger and starts the cube growing from
  // zero height. The play count and the haptic wait until something falls into the destroy
  // trigger, which is why both are still empty after 0.3 s.
  trap.Play();
  EXPECT_TRUE(trap.trapTrigger->Enabled());
  EXPECT_EQ(cube.Transform().LocalScale().y, 0.0f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(cube.Transform().LocalScale().y, BridgeTrap::kDestructionCubeHeight);
  EXPECT_EQ(played, 0) << "played but nothing fell in";
  EXPECT_TRUE(Haptics().empty());

  // Two bodies fall in, yet one play and one haptic are expected, so a further entry during the
  // same play must be ignored.
  for (float x : {-0.5f, 0.5f}) Body(root, "Loser part", {x, -0.5f, 0.0f}, false, glm::vec3(0.3f));
  Seconds(0.5);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(Haptics(), std::vector<int>{kLightImpact});
  EXPECT_FALSE(bridge.ActiveSelf());
  for (auto& piece : trap.bridgePieces) EXPECT_TRUE(piece->GameObject().ActiveSelf());

  // Moves a piece far from its place, as a collapse would, so that the position check after
  // Restore proves a real return to (-1, 0, 0) and not a piece that never moved.
  trap.bridgePieces[0]->Transform().SetLocalPosition({5.0f, -3.0f, 1.0f});
  trap.Restore();
  EXPECT_FALSE(trap.IsPlayed());
  EXPECT_FALSE(trap.trapTrigger->Enabled());
  EXPECT_TRUE(bridge.ActiveSelf());
  EXPECT_FALSE(trap.bridgePieces[0]->GameObject().ActiveSelf());
  EXPECT_EQ(trap.bridgePieces[0]->Transform().LocalPosition(), glm::vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(TrapKindsTest, TheCannonRecoilsSmokesAndReleasesItsBallThenPutsItBack) {
  auto& root = Root("Cannon");
  auto& trap = root.AddComponent<CannonTrap>();
  auto& barrel = Child(root, "Barrel", {0.0f, 1.0f, 0.0f});
  trap.cannon = &barrel.Transform();
  // The marker hangs under the barrel, at 1.0 + 0.5 = 1.5 in height, which is where the ball is
  // placed as well. Being a child, it turns with the barrel during the recoil.
  auto& start = Child(barrel, "BallStart", {0.0f, 0.5f, 0.0f});
  trap.ballStartPosition = &start.Transform();
  trap.ball = &Body(root, "Ball", {0.0f, 1.5f, 0.0f}, true, glm::vec3(0.4f));
  trap.smoke = &Particles(root, "Smoke");
  root.SetActive(true);
  EXPECT_FALSE(trap.ball->GameObject().ActiveSelf());

  trap.Play();
  EXPECT_EQ(played, 1);
  EXPECT_TRUE(trap.ball->GameObject().ActiveSelf());
  EXPECT_FALSE(trap.ball->IsKinematic());
  EXPECT_TRUE(trap.smoke->IsPlaying());
  // The barrel starts at 0 degrees. At 0.26 s it is expected at 310, which is 50 degrees back from
  // a full turn, and a second later at 352, which is 8 degrees back.
  Seconds(0.26);
  EXPECT_NEAR(barrel.Transform().LocalEulerAngles().z, 310.0f, 0.5f);
  Seconds(1.0);
  EXPECT_NEAR(barrel.Transform().LocalEulerAngles().z, 352.0f, 0.5f);
  EXPECT_LT(trap.ball->Transform().Position().y, 1.0f) << "without a decided match the ball drops";

  // The expected place is read from the marker after Restore, because the marker moves with the
  // barrel. The speed has to be cleared too, or the ball would carry its fall into the next shot.
  trap.Restore();
  EXPECT_TRUE(Near(trap.ball->Transform().Position(), start.Transform().Position()));
  EXPECT_TRUE(trap.ball->IsKinematic());
  EXPECT_EQ(trap.ball->Velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(trap.ball->GameObject().ActiveSelf());
  EXPECT_EQ(trap.smoke->ParticleCount(), 0);

  // With the match decided the ball is shot at the loser: (loser - start) times the multiplier.
  auto& level = SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
  level.loserPosition = start.Transform().Position() + glm::vec3(0.0f, 0.0f, 12.0f);
  // The shot acts as an impulse, so the resulting speed is force divided by mass. The loser is 12
  // units away along z, which gives 12 * forceMultiplier / 200; a multiplier of 1000, for example,
  // would give 60. The x speed stays 0 as the offset has no x part, and y is left out since
  // gravity acts during the step.
  trap.ball->SetMass(200.0f);
  trap.Play();
  Steps(1);
  EXPECT_NEAR(trap.ball->Velocity().z, 12.0f * trap.forceMultiplier / 200.0f, 0.01f);
  EXPECT_NEAR(trap.ball->Velocity().x, 0.0f, 0.01f);
}

// Catapult and spikes pit: "Open" on play, "Close" on restore only after an opening.
TEST_F(TrapKindsTest, TheFlapAndThePitCloseOnRestoreOnlyAfterTheyOpened) {
  // Both kinds go through the same calls by way of TrapBase. The catapult has no volume here, so
  // trigger stays null for it and the collider checks are skipped.
  for (bool pit : {false, true}) {
    SCOPED_TRACE(pit ? "spikes hole" : "catapult");
    auto& root = Root("Flap");
    TrapBase* trap = nullptr;
    Engine::Collider* trigger = nullptr;
    if (pit) {
      auto& spikes = root.AddComponent<SpikesHoleTrap>();
      spikes.trapTrigger = trigger = &Trigger(root, "Trap", {}, glm::vec3(2.0f));
      trap = &spikes;
    } else {
      trap = &root.AddComponent<CatapultTrap>();
    }
    auto& animator = TriggerAnimator(Child(root, "Mechanism"), {"Open", "Close"});
    std::vector<std::string> entered;
    // The handler writes to entered by reference. The list is declared before the connection, so
    // it is destroyed after it.
    Engine::Connection states = animator.StateEntered.Connect([&](const std::string& state) { entered.push_back(state); });
    root.SetActive(true);
    Steps(1);
    // Drops any state entered during start-up, leaving in the list just what the trap calls cause.
    entered.clear();

    trap->Restore();
    Steps(2);
    EXPECT_TRUE(entered.empty()) << "no Close before an opening";
    trap->Prepare();
    trap->Play();
    Steps(2);
    EXPECT_EQ(animator.CurrentStateName(), "Open");
    if (trigger) EXPECT_TRUE(trigger->Enabled());
    trap->Restore();
    Steps(2);
    // A second Restore in a row must not close again: the full list has to be one Open followed by
    // one Close.
    trap->Restore();
    Steps(2);
    EXPECT_EQ(entered, (std::vector<std::string>{"Open", "Close"}));
    if (trigger) EXPECT_FALSE(trigger->Enabled());
  }
  // One Play in each of the two rounds; the counter runs on across the loop.
  EXPECT_EQ(played, 2);
}

TEST_F(TrapKindsTest, TheChimneyBlowsFireAndTheHarvesterDrivesWithItsVolumeOnlyWhilePlayed) {
  auto& chimneyRoot = Root("Chimney");
  auto& chimney = chimneyRoot.AddComponent<ChimneyTrap>();
  chimney.animator = &TriggerAnimator(chimneyRoot, {"Fire"});
  chimney.fire = &Particles(chimneyRoot, "Fire");
  chimneyRoot.SetActive(true);
  chimney.Prepare();
  chimney.Play();
  Steps(2);
  EXPECT_EQ(chimney.animator->CurrentStateName(), "Fire");
  EXPECT_TRUE(chimney.fire->IsPlaying());
  chimney.Restore();
  EXPECT_TRUE(chimney.fire->IsStopped());

  auto& harvesterRoot = Root("Harvester");
  auto& harvester = harvesterRoot.AddComponent<HarvesterTrap>();
  harvester.animator = &TriggerAnimator(harvesterRoot, {"Drive"});
  harvester.trapCollider = &Trigger(harvesterRoot, "Blades", {}, glm::vec3(3.0f));
  harvester.explosionParticles = &Particles(harvesterRoot, "Explosion");
  harvesterRoot.SetActive(true);
  // Started by hand so that Prepare has a running effect to stop. Without this the check below
  // would pass on an effect that had never begun.
  harvester.explosionParticles->Play();
  harvester.Prepare();
  EXPECT_FALSE(harvester.trapCollider->Enabled());
  EXPECT_FALSE(harvester.explosionParticles->IsPlaying());
  harvester.Play();
  Steps(2);
  EXPECT_EQ(harvester.animator->CurrentStateName(), "Drive");
  EXPECT_TRUE(harvester.trapCollider->Enabled());
  // Puts five live particles in the air, so a count of 0 after Restore shows that they were
  // removed and not merely left to fade.
  harvester.explosionParticles->Emit(5);
  harvester.Restore();
  EXPECT_FALSE(harvester.trapCollider->Enabled());
  EXPECT_EQ(harvester.explosionParticles->ParticleCount(), 0);
  EXPECT_EQ(played, 2);
}

TEST_F(TrapKindsTest, TheContainerDropsItsCargoWithTheReleaseForceAndHangsItBackOnRestore) {
  auto& root = Root("Container", {0.0f, 6.0f, 0.0f});
  auto& trap = root.AddComponent<ContainerTrap>();
  auto& line = TriggerAnimator(root, {"Swing"});
  // Switched off first so that the check after Prepare can see the trap switch it on.
  line.SetEnabled(false);
  trap.lineAnimator = &line;
  trap.releaseForce = {0.0f, 0.0f, 5.0f};
  // VelocityChange adds the vector as speed without dividing by mass, so a release force of 5
  // along z is expected as a speed of 5 whatever a crate weighs.
  trap.forceMode = Engine::ForceMode::VelocityChange;
  auto& dust = Particles(root, "Dust");
  dust.GameObject().SetActive(false);
  trap.dust = &dust;
  std::vector<Engine::Rigidbody*> cargo;
  for (float x : {-1.0f, 1.0f}) cargo.push_back(&Body(root, "Crate", {x, 0.0f, 0.0f}, true));
  root.SetActive(true);

  trap.Prepare();
  EXPECT_TRUE(line.Enabled());
  trap.Play();
  // The swing animation has to be off once the crates are loose. Restore turns it on again, so the
  // line ends up enabled even though this test began with it disabled.
  EXPECT_FALSE(line.Enabled());
  EXPECT_TRUE(dust.GameObject().ActiveSelf());
  EXPECT_TRUE(dust.IsPlaying());
  Steps(1);
  for (auto* crate : cargo) {
    EXPECT_FALSE(crate->IsKinematic());
    EXPECT_NEAR(crate->Velocity().z, 5.0f, 0.01f);
  }
  Seconds(0.5);
  trap.Restore();
  EXPECT_FALSE(dust.GameObject().ActiveSelf());
  EXPECT_TRUE(line.Enabled());
  // Crates were added at x = -1 and then x = 1, so index 0 expects -1 and index 1 expects 1.
  for (std::size_t i = 0; i < cargo.size(); ++i) {
    EXPECT_TRUE(cargo[i]->IsKinematic());
    EXPECT_EQ(cargo[i]->Transform().LocalPosition(), glm::vec3(i == 0 ? -1.0f : 1.0f, 0.0f, 0.0f));
  }
  EXPECT_EQ(played, 1);
}

TEST_F(TrapKindsTest, ThePlaneDivesFromARandomSpotAboveOntoTheTrapAndBurstsIntoPieces) {
  auto& root = Root("Kamikaze", {0.0f, 0.0f, 30.0f});
  auto& trap = root.AddComponent<KamikazeTrap>();
  auto& plane = Child(root, "Plane", KamikazeTrap::kPlaneRestLocalPosition);
  trap.plane = &plane.Transform();
  std::vector<Engine::Rigidbody*> pieces;
  // The wings are created non-kinematic with the plane as parent. Activation has to freeze them
  // and disable their colliders, so that they travel with the plane until the burst.
  for (float x : {-1.0f, 1.0f}) pieces.push_back(&Body(plane, "Wing", {x, 0.0f, 0.0f}, false));
  auto& blast = Trigger(root, "Blast", {}, glm::vec3(4.0f));
  trap.explosionCollider = &blast;
  trap.explosionParticles = &Particles(root, "Explosion");
  trap.duration = 0.4f;
  root.SetActive(true);
  EXPECT_FALSE(blast.Enabled());
  for (auto* piece : pieces) {
    EXPECT_TRUE(piece->IsKinematic());
    EXPECT_FALSE(piece->GameObject().GetComponent<Engine::Collider>()->Enabled());
  }

  // Seeding twice with the same number repeats the sequence, so the test can draw the values the
  // trap is about to draw. This depends on order: the trap must take x first and z second, with no
  // other draw before them. An extra or swapped draw in Play breaks the match.
  Engine::Random::InitState(17);
  const int x = Engine::Random::Range(-50, 50);
  const int z = Engine::Random::Range(-50, 50);
  Engine::Random::InitState(17);
  trap.Play();
  EXPECT_EQ(plane.Transform().LocalPosition(), glm::vec3(x, 50.0f, z));
  EXPECT_EQ(played, 1);
  // The dive lasts 0.4 s, so after 0.5 s the plane has reached the root's origin and the burst has
  // already happened.
  Seconds(0.5);
  EXPECT_TRUE(Near(plane.Transform().Position(), {0.0f, 0.0f, 30.0f}, 0.05f));
  EXPECT_TRUE(blast.Enabled());
  EXPECT_TRUE(SoundPlaying("Explosion"));
  for (auto* piece : pieces) {
    EXPECT_FALSE(piece->IsKinematic());
    EXPECT_TRUE(piece->GameObject().GetComponent<Engine::Collider>()->Enabled());
  }

  // Restore has to undo the burst piece by piece: each wing is frozen again with its collider off,
  // and the first one is checked to be back at its own offset from the plane.
  trap.Restore();
  EXPECT_EQ(plane.Transform().LocalPosition(), KamikazeTrap::kPlaneRestLocalPosition);
  EXPECT_FALSE(blast.Enabled());
  for (auto* piece : pieces) {
    EXPECT_TRUE(piece->IsKinematic());
    EXPECT_FALSE(piece->GameObject().GetComponent<Engine::Collider>()->Enabled());
  }
  EXPECT_EQ(pieces[0]->Transform().LocalPosition(), glm::vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(TrapKindsTest, TheLavaPlanksTumbleWithDrawnSpinsAndLieBackOnRestore) {
  auto& root = Root("Lava");
  auto& trap = root.AddComponent<LavaHoleTrap>();
  for (float x : {-1.0f, 0.0f, 1.0f}) trap.planksRigidbodies.emplace_back(&Body(root, "Plank", {x, 0.0f, 0.0f}, true));
  trap.additionalBreakTrigger = &Trigger(root, "Break", {}, glm::vec3(3.0f));
  trap.additionalBreakTrigger->SetEnabled(false);
  root.SetActive(true);

  Engine::Random::InitState(5);
  std::vector<glm::vec3> spins;
  for (int i = 0; i < 3; ++i) {
    // Three separate statements fix the order of the draws. Written as arguments of one
    // constructor call, the order in which they are evaluated would be left to the compiler, and
    // the components could be swapped against those of the trap.
    const float a = Engine::Random::Value();
    const float b = Engine::Random::Value();
    const float c = Engine::Random::Value();
    spins.push_back(glm::vec3(a, b, c) * LavaHoleTrap::kTumble);
  }
  Engine::Random::InitState(5);
  trap.Prepare();
  trap.Play();
  EXPECT_TRUE(trap.additionalBreakTrigger->Enabled());
  // The spins are read straight after Play with no step in between, so damping and contacts cannot
  // have altered them. Planks are matched by index, which means the trap must draw for them in
  // list order, three values each.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(trap.planksRigidbodies[i]->IsKinematic());
    EXPECT_TRUE(Near(trap.planksRigidbodies[i]->AngularVelocity(), spins[i], 1e-5f)) << i;
  }
  Seconds(0.5);
  trap.Restore();
  EXPECT_FALSE(trap.additionalBreakTrigger->Enabled());
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(trap.planksRigidbodies[i]->IsKinematic());
    EXPECT_EQ(trap.planksRigidbodies[i]->Transform().LocalPosition(), glm::vec3(static_cast<float>(i) - 1.0f, 0, 0));
  }
  EXPECT_EQ(played, 1);
}

TEST_F(TrapKindsTest, ThePendulumSwingsItsClip) {
  auto& root = Root("Pendulum");
  auto& trap = root.AddComponent<PendulumTrap>();
  auto& animation = root.AddComponent<Engine::Animation>();
  // Without this the clip could start with the object, and the check that Prepare leaves the
  // pendulum at rest would not hold.
  animation.playAutomatically = false;
  std::string error;
  auto clip = Engine::AnimationClip::Parse(
      nlohmann::json::parse(R"({"name":"Swing","curves":[{"property":"localEulerAngles.z","keys":[[0,0],[1,60]]}]})"),
      error);
  // Stops the test here if parsing failed, because the next line dereferences the clip.
  ASSERT_TRUE(clip) << error;
  animation.SetClip(std::make_shared<Engine::AnimationClip>(*clip));
  trap.animation = &animation;
  root.SetActive(true);
  trap.Prepare();
  EXPECT_FALSE(animation.IsPlaying());
  trap.Play();
  EXPECT_TRUE(animation.IsPlaying());
  // The clip turns from 0 to 60 degrees in one second, so half a second in the angle is about 30;
  // the tolerance of one degree absorbs the step size.
  Seconds(0.5);
  EXPECT_NEAR(root.Transform().LocalEulerAngles().z, 30.0f, 1.0f);
  trap.Restore();
  EXPECT_EQ(played, 1);
}

TEST_F(TrapKindsTest, PipesFallLooseFromTheirStackEveryTimeTheyArePlayed) {
  auto& root = Root("Pipes");
  auto& trap = root.AddComponent<PipeTrap>();
  const glm::vec3 stack[] = {{-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.0f, 1.5f, 0.0f}};
  for (const auto& position : stack) Body(root, "Pipe", position, false);
  root.SetActive(true);
  // The trap finds its pipes by itself; no list is handed to it. The loops below index three
  // bodies, so a wrong count has to end the test at once.
  ASSERT_EQ(trap.PieceCount(), 3);
  auto bodies = root.GetComponentsInChildren<Engine::Rigidbody>();
  for (auto* body : bodies) EXPECT_TRUE(body->IsKinematic());

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    trap.Prepare();
    // In the second round the pipes have already fallen, so this shows that they are back in the
    // stack by the time Prepare returns.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(bodies[i]->Transform().LocalPosition(), stack[i]);
    bodies[2]->Transform().SetLocalPosition(stack[2] + glm::vec3(0.2f, 0.0f, 0.0f));
    trap.Restore();
    trap.Play();
    for (auto* body : bodies) EXPECT_FALSE(body->IsKinematic());
    Seconds(1.0);
    // The test lays no ground, so nothing catches the pipes. Each must be more than one unit below
    // its own starting height; the top one, from 1.5, has to be under 0.5.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_LT(bodies[i]->Transform().Position().y, stack[i].y - 1.0f);
    trap.Restore();
    for (auto* body : bodies) EXPECT_TRUE(body->IsKinematic());
  }
  EXPECT_EQ(played, 2);
}

TEST_F(TrapKindsTest, TheSawRunsWithItsVolumeOnAndStaysOnRestore) {
  auto& root = Root("Saw");
  auto& trap = root.AddComponent<SawTrap>();
  trap.animator = &TriggerAnimator(root, {"Go", "Stay"});
  trap.trapTrigger = &Trigger(root, "Blade", {}, glm::vec3(2.0f));
  root.SetActive(true);
  trap.Prepare();
  EXPECT_FALSE(trap.trapTrigger->Enabled());
  trap.Play();
  // The blade volume is checked right after Prepare, but the animator state is read after two
  // steps, which gives the animator updates in which to change state.
  Steps(2);
  EXPECT_EQ(trap.animator->CurrentStateName(), "Go");
  EXPECT_TRUE(trap.trapTrigger->Enabled());
  trap.Restore();
  Steps(2);
  EXPECT_EQ(trap.animator->CurrentStateName(), "Stay");
  EXPECT_EQ(played, 1);
}

TEST_F(TrapKindsTest, TheSawHoleFloorSlidesOpenTenUnitsEachWayAndClosesAtOnceOnRestore) {
  auto& root = Root("SawHole");
  auto& trap = root.AddComponent<SawHole>();
  auto& floor = root.AddComponent<Engine::BoxCollider>();
  trap.floorCollider = &floor;
  trap.trapTrigger = &Trigger(root, "Saws", {0.0f, -1.0f, 0.0f}, glm::vec3(4.0f));
  trap.trapTrigger->SetEnabled(false);
  auto& left = Child(root, "Left", {-2.0f, 0.0f, 0.0f});
  auto& right = Child(root, "Right", {2.0f, 0.0f, 0.0f});
  trap.leftFloor = &left.Transform();
  trap.rightFloor = &right.Transform();
  root.SetActive(true);

  trap.Prepare();
  trap.Play();
  // The floor collider goes off at once while the two halves are still sliding, so bodies can drop
  // in before the opening looks complete.
  EXPECT_FALSE(floor.Enabled());
  EXPECT_TRUE(trap.trapTrigger->Enabled());
  // The halves move outwards from where they stand: -2 - 10 = -12 on the left and 2 + 10 = 12 on
  // the right. At 0.1 s the left one is still short of that, and at 0.22 s both have arrived.
  Seconds(0.1);
  EXPECT_GT(left.Transform().LocalPosition().x, -12.0f);
  Seconds(0.12);
  EXPECT_TRUE(Near(left.Transform().LocalPosition(), {-12.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Near(right.Transform().LocalPosition(), {12.0f, 0.0f, 0.0f}));
  // No step follows, so the halves must jump back to their places inside the call and not slide.
  trap.Restore();
  EXPECT_TRUE(floor.Enabled());
  EXPECT_FALSE(trap.trapTrigger->Enabled());
  EXPECT_EQ(left.Transform().LocalPosition(), glm::vec3(-2.0f, 0.0f, 0.0f));
  EXPECT_EQ(right.Transform().LocalPosition(), glm::vec3(2.0f, 0.0f, 0.0f));
  EXPECT_EQ(played, 1);
}

TEST_F(TrapKindsTest, TheSpikedWallsAllOpenOnPlayAndAreLeftToTheirOwnAnimationOnRestore) {
  auto& root = Root("Walls");
  auto& trap = root.AddComponent<SpikesWallsTrap>();
  std::vector<Engine::Animator*> animators;
  for (const char* side : {"Left", "Right"}) {
    auto& wallObject = Child(root, side);
    auto& wall = wallObject.AddComponent<SpikesWall>();
    wall.animator = &TriggerAnimator(wallObject, {"Open", "Close"});
    animators.push_back(wall.animator.Get());
  }
  root.SetActive(true);
  // The trap gathers the walls from its children. The size is asserted because the first wall is
  // taken by index further down.
  ASSERT_EQ(trap.Walls().size(), 2u);
  trap.Prepare();
  trap.Play();
  Steps(2);
  for (auto* animator : animators) EXPECT_EQ(animator->CurrentStateName(), "Open");
  trap.Restore();
  Steps(2);
  // Still Open after Restore: this trap sends its walls no closing call. Closing goes through the
  // wall itself, as the direct call to Close on the first one shows.
  for (auto* animator : animators) EXPECT_EQ(animator->CurrentStateName(), "Open");
  trap.Walls()[0]->Close();
  Steps(2);
  EXPECT_EQ(animators[0]->CurrentStateName(), "Close");
  EXPECT_EQ(played, 1);
}

TEST_F(TrapKindsTest, TheTntBlastSwellsItsCollidersAndSwallowsItsBoxesThenRestoresTheirScale) {
  auto& root = Root("Tnt");
  auto& trap = root.AddComponent<TntTrap>();
  auto& volume = Child(root, "Trigger");
  // The field takes a whole object, which the trap switches active or inactive, so the checks look
  // at ActiveSelf and not at a collider.
  trap.trigger = &volume;
  trap.explosion = &Particles(root, "Explosion");
  trap.explosionColliders = {&Child(root, "Blast").Transform()};
  trap.boxes = {&Child(root, "Box1").Transform(), &Child(root, "Box2").Transform()};
  root.SetActive(true);

  trap.Prepare();
  EXPECT_FALSE(volume.ActiveSelf());
  trap.Play();
  EXPECT_TRUE(volume.ActiveSelf());
  EXPECT_TRUE(trap.explosion->IsPlaying());
  Seconds(0.1);
  EXPECT_EQ(trap.boxes[0]->LocalScale(), glm::vec3(1.0f)) << "the boxes wait 0.1 s";
  // Now 0.22 s after Play: the blast colliders have reached their full size. The boxes begin later
  // and are checked for a scale of zero at 0.42 s.
  Seconds(0.12);
  EXPECT_TRUE(Near(trap.explosionColliders[0]->LocalScale(), glm::vec3(trap.explosionSize)));
  Seconds(0.2);
  for (auto& box : trap.boxes) EXPECT_TRUE(Near(box->LocalScale(), glm::vec3(0.0f)));
  // Both scales must be back to exactly 1 inside the call, or the next play would start with boxes
  // that cannot be seen and a blast already swollen.
  trap.Restore();
  for (auto& box : trap.boxes) EXPECT_EQ(box->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(trap.explosionColliders[0]->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(Haptics(), std::vector<int>{kLightImpact});
}

TEST_F(TrapKindsTest, TheTrainRollsUpWhenArmedAndRunsThroughWhenPlayed) {
  auto& root = Root("Train");
  auto& trap = root.AddComponent<TrainTrap>();
  auto& train = Child(root, "Train", {0.0f, 0.0f, 0.0f});
  trap.train = &train.Transform();
  trap.startPos = &Child(root, "Start", {-80.0f, 0.0f, 0.0f}).Transform();
  trap.arrivePos = &Child(root, "Arrive", {-20.0f, 0.0f, 0.0f}).Transform();
  trap.runPos = &Child(root, "Run", {60.0f, 0.0f, 0.0f}).Transform();
  root.SetActive(true);

  trap.Prepare();
  EXPECT_EQ(train.Transform().LocalPosition(), glm::vec3(-80.0f, 0.0f, 0.0f));
  // The approach covers 60 units, from -80 to -20, so an even speed would put the train at -50 at
  // half time. It has to be beyond that but not yet there, and at 4.1 s it has arrived.
  Seconds(2.0);
  // Eased out: past halfway by half time.
  EXPECT_GT(train.Transform().LocalPosition().x, -50.0f);
  EXPECT_LT(train.Transform().LocalPosition().x, -20.0f);
  Seconds(2.1);
  EXPECT_TRUE(Near(train.Transform().LocalPosition(), {-20.0f, 0.0f, 0.0f}));
  // Playing starts from the arrival point and covers the 80 units to x = 60 within 0.3 s.
  trap.Play();
  Seconds(0.3);
  EXPECT_TRUE(Near(train.Transform().LocalPosition(), {60.0f, 0.0f, 0.0f}));
  trap.Restore();
  EXPECT_EQ(played, 1);
}

// The hit is an event of the truck's drive clip, looping here so that it comes round twice.
TEST_F(TrapKindsTest, TheTruckHitsOncePerPlayOnItsAnimationsEventAndIdlesAgainOnRestore) {
  auto& root = Root("Truck");
  auto& trap = root.AddComponent<TruckTrap>();
  std::string error;
  // The drive clip lasts 0.5 s and loops, with its event at 0.2 s, so the event comes round at
  // about 0.2 s and again at about 0.7 s after the state begins.
  auto controller = Engine::AnimatorController::Parse(nlohmann::json::parse(R"({
    "states": [{"name": "IdleAnimation", "loop": true},
               {"name": "PlayAnimation", "clip": "Drive"}],
    "clips": [{"name": "Drive", "length": 0.5, "wrapMode": "Loop", "curves": [],
               "events": [{"time": 0.2, "function": "TruckHit"}]}]})"),
                                                        error);
  ASSERT_TRUE(controller) << error;
  trap.animator = &root.AddComponent<Engine::Animator>(*controller);
  trap.explosionParticles = &Particles(root, "Explosion");
  root.SetActive(true);

  // Calls the event's handler directly while the truck has not been played, to show that the
  // handler itself guards against an early hit.
  trap.TruckHit();
  EXPECT_FALSE(trap.explosionParticles->IsPlaying()) << "no hit before the truck drives";
  trap.Prepare();
  Steps(1);
  EXPECT_EQ(trap.animator->CurrentStateName(), "IdleAnimation");
  trap.Play();
  Steps(1);
  EXPECT_EQ(trap.animator->CurrentStateName(), "PlayAnimation");
  EXPECT_FALSE(trap.explosionParticles->IsPlaying());
  Seconds(0.3);
  EXPECT_TRUE(trap.explosionParticles->IsPlaying());
  EXPECT_TRUE(SoundPlaying("Explosion"));
  // The effect is stopped by hand so that a second hit would show as a restart. The following 0.6
  // s carries the clip past its second event, at about 0.7 s, and the effect must stay off.
  trap.explosionParticles->Stop();
  Seconds(0.6);
  EXPECT_FALSE(trap.explosionParticles->IsPlaying()) << "once per play";

  trap.Restore();
  Steps(1);
  EXPECT_EQ(trap.animator->CurrentStateName(), "IdleAnimation");
  EXPECT_EQ(trap.explosionParticles->ParticleCount(), 0);
  // Restore and a new Play must clear the once-per-play mark, otherwise the event at 0.2 s would
  // be ignored in this run.
  trap.Play();
  Seconds(0.3);
  EXPECT_TRUE(trap.explosionParticles->IsPlaying()) << "a new play hits again";
  EXPECT_EQ(played, 2);
}

}  // namespace
