/*
 * Checks that a fixed joint holds two bodies, or a body and the world, rigidly together until it
 * breaks or loses its partner. Scenes are built from the fixture's crates, stepped at 0.02 s, and
 * read back through positions and velocities. Break events reach the test through a Behaviour on
 * the same object as the joint.
 */
#include <gtest/gtest.h>

#include "engine/physics/fixed_joint.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

using FixedJointTest = PhysicsTest;

class BreakListener : public Behaviour {
 public:
  std::vector<float> breaks;

 protected:
  void OnJointBreak(float breakForce) override { breaks.push_back(breakForce); }
};

TEST_F(FixedJointTest, JoinedBodiesMoveAsOne) {
  Rigidbody& front = Crate({0.0f, 10.0f, 0.0f}, "front");
  Rigidbody& back = Crate({-1.5f, 10.0f, 0.0f}, "back");
  front.SetUseGravity(false);
  back.SetUseGravity(false);
  front.GameObject().AddComponent<FixedJoint>().SetConnectedBody(&back);
  Steps(1);
  front.AddForce({3.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
  Steps(50);
  EXPECT_GT(back.Transform().Position().x, -0.5f) << "the back body was dragged along";
  EXPECT_NEAR(front.Transform().Position().x - back.Transform().Position().x, 1.5f, 0.02f);
  EXPECT_NEAR(front.Velocity().x, back.Velocity().x, 0.05f);
}

TEST_F(FixedJointTest, JointHoldsUntilItsBreakForceAndThenGoes) {
  Rigidbody& crate = Crate({0.0f, 10.0f, 0.0f});
  auto& listener = crate.GameObject().AddComponent<BreakListener>();
  auto& joint = crate.GameObject().AddComponent<FixedJoint>();  // held to the world
  joint.SetBreakForce(100.0f);
  Steps(50);
  EXPECT_NEAR(crate.Transform().Position().y, 10.0f, 0.01f) << "its weight (9.81 N) is well below the limit";
  EXPECT_TRUE(listener.breaks.empty());

  crate.AddForce({0.0f, -500.0f, 0.0f});
  Steps(1);
  // The callback gets the joint's break force, 100, and not the 500 N push that exceeded it.
  EXPECT_EQ(listener.breaks, (std::vector<float>{100.0f}));
  EXPECT_EQ(crate.GetComponent<FixedJoint>(), nullptr) << "a broken joint destroys itself";
  // 20 steps are 0.4 s, in which gravity alone takes the crate about 0.8 m down, well past the 9.5
  // mark.
  Steps(20);
  EXPECT_LT(crate.Transform().Position().y, 9.5f);
  EXPECT_EQ(listener.breaks.size(), 1u);
}

TEST_F(FixedJointTest, DeactivatedConnectedBodyReleasesTheJoint) {
  Rigidbody& crate = Crate({0.0f, 10.0f, 0.0f});
  Rigidbody& anchor = Crate({0.0f, 12.0f, 0.0f}, "anchor");
  // Kinematic, so gravity leaves the anchor in place and the crate hangs 2 m below it.
  anchor.SetIsKinematic(true);
  crate.GameObject().AddComponent<FixedJoint>().SetConnectedBody(&anchor);
  Steps(20);
  EXPECT_NEAR(crate.Transform().Position().y, 10.0f, 0.01f);
  anchor.GameObject().SetActive(false);
  Steps(20);
  EXPECT_LT(crate.Transform().Position().y, 9.5f);
}

}  // namespace
}  // namespace Engine::Testing
