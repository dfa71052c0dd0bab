/*
 * Checks that forces, velocities, teleports and sleep requests given to a body take effect in the
 * next step, even when the same frame also changed the body's kinematic state, mass or activity.
 * The tests share a pattern: bring a cube into a situation, act on it without stepping in between,
 * step, then compare with a value worked out by hand. Table cases reuse one spot in the world, so
 * they destroy their cube and step once before the next case.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/time/time.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

// What code gives a body in the same frame as it changes: each of these must act in the next step
// with the body as it is by then.
class MotionTimingTest : public PhysicsTest {
 protected:
  // A 2 kg cube without gravity, far from everything.
  Rigidbody& FloatingCrate(glm::vec3 position = {0.0f, 10.0f, 0.0f}) {
    Rigidbody& body = Crate(position);
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    return body;
  }
};

TEST_F(MotionTimingTest, ForceGivenInTheFrameABodyChangedActsInTheNextStep) {
  struct Mode {
    ForceMode mode;
    float speedPerKilogramUnit;  // 10 units on a body of mass m give speed * 10 / m, or * 10
    bool scalesWithMass;
  };
  const Mode modes[] = {
      {ForceMode::Force, 0.02f, true},
      {ForceMode::Acceleration, 0.02f, false},
      {ForceMode::Impulse, 1.0f, true},
      {ForceMode::VelocityChange, 1.0f, false},
  };
  struct Situation {
    const char* label;
    // Brings the body into the situation in the current frame and returns it; the force follows.
    std::function<Rigidbody&()> prepare;
    float mass;
  };
  const Situation situations[] = {
      {"turned dynamic",
       [this]() -> Rigidbody& {
         Rigidbody& body = FloatingCrate();
         body.SetIsKinematic(true);
         Steps(3);
         // No step runs between this and the caller's AddForce, so the force meets a body that the
         // simulation last saw as kinematic.
         body.SetIsKinematic(false);
         return body;
       },
       2.0f},
      {"just made", [this]() -> Rigidbody& { return FloatingCrate(); }, 2.0f},
      {"mass changed",
       [this]() -> Rigidbody& {
         Rigidbody& body = FloatingCrate();
         Steps(3);
         body.SetMass(4.0f);
         return body;
       },
       4.0f},
      {"object activated",
       [this]() -> Rigidbody& {
         Rigidbody& body = FloatingCrate();
         Steps(1);
         body.GameObject().SetActive(false);
         Steps(1);
         body.GameObject().SetActive(true);
         return body;
       },
       2.0f},
  };
  for (const auto& situation : situations) {
    for (const auto& mode : modes) {
      SCOPED_TRACE(std::string(situation.label) + ", mode " + std::to_string(static_cast<int>(mode.mode)));
      Rigidbody& body = situation.prepare();
      body.AddForce({10.0f, 0.0f, 0.0f}, mode.mode);
      Steps(1);
      // Force on 2 kg gives 0.02 * 10 / 2 = 0.1 m/s and Impulse on 4 kg gives 10 / 4 = 2.5; the
      // two modes that ignore mass divide by 1.
      const float expected = mode.speedPerKilogramUnit * 10.0f / (mode.scalesWithMass ? situation.mass : 1.0f);
      EXPECT_NEAR(body.Velocity().x, expected, 1e-4f);
      Destroy(body.GameObject());
      Steps(1);
    }
  }
}

TEST_F(MotionTimingTest, TurnsPushesAndSetVelocitiesOfAFreedBodyAllTakeHold) {
  struct Case {
    const char* label;
    std::function<void(Rigidbody&)> give;
    std::function<void(const Rigidbody&)> check;
  };
  // The explosion sits 1 m behind the body with a radius of 5, so 1 - 1 / 5 = 0.8 of its 100
  // arrives: 80 on 2 kg is 40 m/s. The distance counts to the body's position, not to the cube's
  // near face at 0.5 m.
  const Case cases[] = {
      {"torque", [](Rigidbody& body) { body.AddTorque({0.0f, 2.0f, 0.0f}, ForceMode::VelocityChange); },
       // Less the default angular drag of one step.
       [](const Rigidbody& body) { EXPECT_NEAR(body.AngularVelocity().y, 2.0f * (1.0f - 0.05f * 0.02f), 1e-5f); }},
      {"push beside the centre",
       [](Rigidbody& body) { body.AddForceAtPosition({0.0f, 0.0f, 2.0f}, body.Position() + glm::vec3(0.5f, 0.0f, 0.0f), ForceMode::Impulse); },
       [](const Rigidbody& body) {
         EXPECT_NEAR(body.Velocity().z, 1.0f, 1e-4f);
         // An arm along +x and a push along +z give a torque about -y, hence the negative spin.
         EXPECT_LT(body.AngularVelocity().y, -0.1f);
       }},
      {"explosion",
       [](Rigidbody& body) { body.AddExplosionForce(100.0f, body.Position() - glm::vec3(0.0f, 0.0f, 1.0f), 5.0f, 0.0f, ForceMode::Impulse); },
       [](const Rigidbody& body) { EXPECT_NEAR(body.Velocity().z, 100.0f * (1.0f - 1.0f / 5.0f) / 2.0f, 1e-3f); }},
      {"velocity", [](Rigidbody& body) { body.SetVelocity({0.0f, 3.0f, 0.0f}); },
       [](const Rigidbody& body) { EXPECT_NEAR(body.Velocity().y, 3.0f, 1e-5f); }},
      {"velocity and impulse", [](Rigidbody& body) {
         // The impulse comes first, yet the velocity set after it does not wipe it out: 3 + 2 / 2
         // = 4.
         body.AddForce({0.0f, 2.0f, 0.0f}, ForceMode::Impulse);
         body.SetVelocity({0.0f, 3.0f, 0.0f});
       },
       [](const Rigidbody& body) { EXPECT_NEAR(body.Velocity().y, 4.0f, 1e-5f) << "the set velocity, then the impulse on it"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rigidbody& body = FloatingCrate();
    body.SetIsKinematic(true);
    Steps(3);
    body.SetIsKinematic(false);
    c.give(body);
    Steps(1);
    c.check(body);
    Destroy(body.GameObject());
    Steps(1);
  }
}

TEST_F(MotionTimingTest, VelocitySetWhileKinematicIsWhatTheFreedBodyStartsWith) {
  Rigidbody& body = FloatingCrate();
  body.SetIsKinematic(true);
  Steps(2);
  // A kinematic body moved by code has Bullet's velocity of that move; freed, it must not keep it.
  body.Transform().SetPosition({0.0f, 10.0f, 50.0f});
  // 50 m within one 0.02 s step is a speed of 2500 m/s; kept after release, it would carry the
  // body some 500 m further along z in the ten steps below.
  Steps(1);
  body.SetVelocity({1.0f, 0.0f, 0.0f});
  EXPECT_EQ(body.Velocity(), glm::vec3(1.0f, 0.0f, 0.0f)) << "a set velocity reads back at once";
  Steps(1);
  body.SetIsKinematic(false);
  Steps(10);
  EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-5f);
  EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-5f);
  EXPECT_NEAR(body.Transform().Position().z, 50.0f, 1e-4f);
}

TEST_F(MotionTimingTest, SleepGivenAfterATeleportHolds) {
  Ground();
  Rigidbody& body = Crate({0.0f, 5.0f, 0.0f});
  Steps(5);
  // As a map puts its loose bodies back: teleport, stop, sleep, all in one frame.
  body.SetPosition({3.0f, 4.0f, 0.0f});
  body.SetVelocity({});
  body.Sleep();
  Steps(20);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_FLOAT_EQ(body.Transform().Position().y, 4.0f) << "asleep in mid air until something wakes it";
  body.AddForce({0.0f, 0.0f, 1.0f}, ForceMode::Impulse);
  // The fall of 3.5 m takes about 0.85 s, so 1.2 s are enough to land, and the crate has not gone
  // back to sleep by then.
  Steps(60);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_NEAR(body.Transform().Position().y, 0.5f, 0.05f);
}

TEST_F(MotionTimingTest, SetPositionTeleportsAtOnceAndKeepsTheVelocity) {
  Rigidbody& body = FloatingCrate();
  body.SetVelocity({0.0f, 0.0f, 2.0f});
  Steps(5);
  body.SetPosition({7.0f, 10.0f, 0.0f});
  EXPECT_EQ(body.Position(), glm::vec3(7.0f, 10.0f, 0.0f));
  body.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
  // The five steps before had moved the body to z = 0.2; the teleport put it back to 0, so one
  // second at 2 m/s ends at 2. The turn leaves the world velocity alone, which is why x stays 7.
  Steps(50);
  EXPECT_NEAR(body.Transform().Position().x, 7.0f, 1e-4f);
  EXPECT_NEAR(body.Transform().Position().z, 2.0f, 1e-3f);
  EXPECT_NEAR(glm::degrees(glm::angle(body.Transform().Rotation())), 90.0f, 0.01f);
}

TEST_F(MotionTimingTest, ChangingTheFixedStepKeepsMotionTheSame) {
  struct Case {
    float step;
    int frames;  // of 0.02 s
  };
  for (const Case c : {Case{0.02f, 50}, Case{0.01f, 50}, Case{0.005f, 50}}) {
    SCOPED_TRACE(c.step);
    Time::SetFixedDeltaTime(c.step);
    Rigidbody& falling = Crate({0.0f, 100.0f, 0.0f});
    Rigidbody& dragged = FloatingCrate({5.0f, 100.0f, 0.0f});
    // Drag is applied per step, so the result depends slightly on the step: 3.64 m/s at 0.02 and
    // 3.67 at 0.005.
    dragged.SetDrag(1.0f);
    dragged.SetVelocity({0.0f, 0.0f, 10.0f});
    // Frames stay at 0.02 s, so a step of 0.005 runs four times per frame and 200 times in the
    // second.
    world_.StepFrames(c.frames, 0.02);
    EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f) << "one second of gravity";
    // v *= 1 - drag * dt each step: near e^-1 of the start for small steps.
    EXPECT_NEAR(dragged.Velocity().z, 10.0f * std::pow(1.0f - c.step, 1.0f / c.step), 1e-3f);
    Destroy(falling.GameObject());
    Destroy(dragged.GameObject());
    Steps(1);
  }
}

}  // namespace
}  // namespace Engine::Testing
