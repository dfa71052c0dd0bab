/*
 * Runs small scenes through the real simulation to pin down how a Rigidbody falls, rests, is
 * pushed, turns, sleeps and reacts to changes of its collider. A scene is built, stepped in units
 * of 0.02 s and read back, so step counts stand for time: 50 are one second. Where a test changes
 * a Transform, collider or parent, the following steps have to carry the change into the
 * simulation. Table tests reuse one spot and so destroy their body and step before the next case.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, FallingBodyLandsOnStaticBoxAndRests) {
  Ground();
  Rigidbody& crate = Crate({0.0f, 3.0f, 0.0f});
  // The drop of 2.5 m takes about 0.7 s; the rest of the 3 s lets the contact settle.
  Steps(150);
  const glm::vec3 position = crate.Transform().Position();
  EXPECT_NEAR(position.y, 0.5f, 0.05f) << "the cube's bottom rests on the ground's top";
  EXPECT_NEAR(position.x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(crate.Velocity()), 0.05f);
  // A quaternion and its negative are the same rotation, hence the abs; 0.999 allows a tilt of
  // about 5 degrees.
  EXPECT_GT(std::abs(crate.Transform().Rotation().w), 0.999f) << "a flat landing does not tip the cube";
  Steps(100);
  EXPECT_NEAR(crate.Transform().Position().y, position.y, 0.01f) << "it stays put";
}

TEST_F(RigidbodyTest, ConvexMeshColliderLandsLikeItsBox) {
  Ground();
  auto& object = SceneObject::Create("hull");
  object.Transform().SetPosition({0.0f, 2.0f, 0.0f});
  object.AddComponent<MeshCollider>().SetSharedMesh(Mesh::CreateBox());
  Rigidbody& body = object.AddComponent<Rigidbody>();
  Steps(120);
  EXPECT_NEAR(body.Transform().Position().y, 0.5f, 0.06f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsMovesAndPushesDynamicBodies) {
  Ground();
  Rigidbody& crate = Crate({2.0f, 0.5f, 0.0f}, "crate");
  Rigidbody& pusher = Crate({0.0f, 0.5f, 0.0f}, "pusher");
  pusher.SetIsKinematic(true);
  Steps(10);
  for (int step = 1; step <= 50; ++step) {
    // The pusher advances 0.04 m a step, 2 m/s. Its right face ends at 2.5, so a crate of
    // half-width 0.5 must be near x = 3 or beyond.
    pusher.MovePosition({0.04f * static_cast<float>(step), 0.5f, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(pusher.Transform().Position().x, 2.0f, 1e-4f) << "the kinematic body goes exactly where it is moved";
  EXPECT_NEAR(pusher.Transform().Position().y, 0.5f, 1e-4f) << "gravity does not act on it";
  EXPECT_GT(crate.Transform().Position().x, 2.8f) << "the dynamic body was pushed out of the way";

  // Moving the Transform by code works the same for a kinematic body.
  pusher.Transform().SetPosition({-5.0f, 3.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(pusher.Position().y, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsIt) {
  Ground();
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  Steps(20);
  crate.Transform().SetPosition({5.0f, 4.0f, 0.0f});
  // One step of falling is only about 0.004 m, so a height above 3.9 shows that the crate started
  // from 4.
  Steps(1);
  EXPECT_NEAR(crate.Transform().Position().x, 5.0f, 1e-3f);
  EXPECT_GT(crate.Transform().Position().y, 3.9f) << "it starts falling from where code put it";
  Steps(150);
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, FreezeConstraintsHoldTheirAxes) {
  struct Case {
    RigidbodyConstraints constraints;
    glm::bvec3 positionMoves;
    bool turnsAboutY;
  };
  const Case cases[] = {
      {RigidbodyConstraints::None, {true, true, true}, true},
      {RigidbodyConstraints::FreezePositionY, {true, false, true}, true},
      {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ, {false, true, false}, true},
      {RigidbodyConstraints::FreezeRotationY, {true, true, true}, false},
      {RigidbodyConstraints::FreezeAll, {false, false, false}, false},
  };
  for (const auto& c : cases) {
    Rigidbody& body = Crate({0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetConstraints(c.constraints);
    body.SetVelocity({1.0f, 1.0f, 1.0f});
    body.SetAngularVelocity({0.0f, 2.0f, 0.0f});
    // 0.2 s at 1 m/s moves a free axis 0.2 m, and 2 rad/s turns about 23 degrees, both clear of
    // the thresholds 0.1 and 1 below.
    Steps(10);
    const glm::vec3 moved = body.Transform().Position() - glm::vec3(0.0f, 10.0f, 0.0f);
    const float turned = glm::degrees(glm::angle(body.Transform().Rotation()));
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(std::abs(moved[axis]) > 0.1f, c.positionMoves[axis])
          << "case " << static_cast<int>(c.constraints) << " axis " << axis;
    }
    EXPECT_EQ(turned > 1.0f, c.turnsAboutY) << "case " << static_cast<int>(c.constraints);
    Destroy(body.GameObject());
    Steps(1);
  }
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityByMassAndStep) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // after one 0.02 s step of 10 units on a 2 kg body
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const auto& c : cases) {
    Rigidbody& body = Crate({0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetMass(2.0f);
    body.AddForce({10.0f, 0.0f, 0.0f}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f) << "mode " << static_cast<int>(c.mode);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f) << "a force is used up by one step";
    Destroy(body.GameObject());
    Steps(1);
  }
}

TEST_F(RigidbodyTest, VelocityMovesTheBodyAndDragSlowsIt) {
  Rigidbody& body = Crate({0.0f, 10.0f, 0.0f});
  body.SetUseGravity(false);
  body.SetVelocity({0.0f, 0.0f, 3.0f});
  Steps(50);
  EXPECT_NEAR(body.Transform().Position().z, 3.0f, 1e-3f) << "one second at 3 m/s";
  body.SetDrag(5.0f);
  Steps(1);
  EXPECT_NEAR(body.Velocity().z, 3.0f * (1.0f - 5.0f * 0.02f), 1e-4f);
}

TEST_F(RigidbodyTest, TorqueAndPointForcesTurnTheBody) {
  Rigidbody& spun = Crate({0.0f, 10.0f, 0.0f});
  spun.SetUseGravity(false);
  spun.AddTorque({0.0f, 1.0f, 0.0f}, ForceMode::VelocityChange);
  Rigidbody& pushed = Crate({5.0f, 10.0f, 0.0f});
  pushed.SetUseGravity(false);
  // The point is the middle of the +x face; an arm along +x and a push along +z turn the body
  // about -y.
  pushed.AddForceAtPosition({0.0f, 0.0f, 1.0f}, {5.5f, 10.0f, 0.0f}, ForceMode::Impulse);
  Steps(1);
  EXPECT_NEAR(spun.AngularVelocity().y, 1.0f, 1e-3f);
  EXPECT_NEAR(pushed.Velocity().z, 1.0f, 1e-4f) << "a unit mass takes the whole impulse";
  EXPECT_LT(pushed.AngularVelocity().y, -0.1f) << "a push beside the centre turns it";
}

TEST_F(RigidbodyTest, GravityIsSettableAndPerBody) {
  EXPECT_EQ(Physics::Gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
  Rigidbody& floating = Crate({0.0f, 10.0f, 0.0f});
  floating.SetUseGravity(false);
  Rigidbody& falling = Crate({5.0f, 10.0f, 0.0f});
  Physics::SetGravity({0.0f, -1.0f, 0.0f});
  Steps(50);
  EXPECT_FLOAT_EQ(floating.Transform().Position().y, 10.0f);
  EXPECT_NEAR(falling.Velocity().y, -1.0f, 1e-3f);
}

TEST_F(RigidbodyTest, SleepStopsAndWakeUpResumes) {
  Rigidbody& body = Crate({0.0f, 10.0f, 0.0f});
  Steps(1);
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  Steps(10);
  EXPECT_NEAR(body.Transform().Position().y, 10.0f, 0.01f);
  body.WakeUp();
  // Ten steps of free fall drop the body about 0.2 m, past the 9.9 mark.
  Steps(10);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_LT(body.Transform().Position().y, 9.9f);
}

TEST_F(RigidbodyTest, CentreOfMassIsWhereTheBodyTurns) {
  Rigidbody& body = Crate({0.0f, 10.0f, 0.0f});
  body.SetUseGravity(false);
  body.SetCenterOfMass({1.0f, 0.0f, 0.0f});
  Steps(1);
  EXPECT_NEAR(body.WorldCenterOfMass().x, 1.0f, 1e-4f);
  body.SetAngularVelocity({0.0f, glm::pi<float>(), 0.0f});
  Steps(50);  // half a turn about the centre of mass
  // The origin starts 1 m left of the centre of mass, and half a turn swings it to 1 m right of
  // it, x = 2. Angular drag leaves the turn some 4.5 degrees short, which shifts x by just 0.003.
  EXPECT_NEAR(body.Transform().Position().x, 2.0f, 0.02f);
  EXPECT_NEAR(body.WorldCenterOfMass().x, 1.0f, 0.02f);
}

TEST_F(RigidbodyTest, BadMassIsRefusedAndLogged) {
  Rigidbody& body = Crate({0.0f, 10.0f, 0.0f});
  body.SetMass(-1.0f);
  // The refused value leaves the default mass of 1 in place.
  EXPECT_EQ(body.Mass(), 1.0f);
  EXPECT_TRUE(Logged(LogKind::Error, "mass"));
}

TEST_F(RigidbodyTest, DeactivatedColliderLeavesTheWorldAndReturns) {
  SceneObject& ground = Ground();
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  Steps(10);
  ground.SetActive(false);
  // The crate falls about 0.216 m in ten steps, to 0.284. A start one step late would end near
  // 0.32 and fail, so losing the ground has to release the crate at once.
  Steps(10);
  EXPECT_LT(crate.Transform().Position().y, 0.3f) << "nothing holds it up";
  ground.SetActive(true);
  // By now the crate has sunk into the space the ground takes up again, so it is lifted clear, and
  // its fall speed is cleared to drop it from rest.
  crate.Transform().SetPosition({0.0f, 2.0f, 0.0f});
  crate.SetVelocity({});
  Steps(120);
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ReparentedColliderJoinsTheBodyItIsPutUnder) {
  Ground();
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  crate.SetIsKinematic(true);
  auto& plank = SceneObject::Create("plank");
  plank.Transform().SetPosition({0.0f, 5.0f, 0.0f});
  plank.AddComponent<BoxCollider>().SetSize({4.0f, 0.2f, 4.0f});
  Rigidbody& ball = Crate({0.0f, 6.0f, 0.0f}, "ball");
  Steps(60);
  EXPECT_NEAR(ball.Transform().Position().y, 5.6f, 0.05f) << "the static plank holds the ball";

  // The plank keeps its world position here: it stays at 5, now 4.5 above the crate, and rises
  // with the crate's 3 m to 8.
  plank.Transform().SetParent(&crate.Transform());
  for (int step = 1; step <= 30; ++step) {
    crate.MovePosition({0.0f, 0.5f + 0.1f * static_cast<float>(step), 0.0f});
    Steps(1);
  }
  // The lift runs at 5 m/s, so the ball can fly on by up to 1.3 m when the plank stops; 1.2 s give
  // it time to come down again.
  Steps(60);
  EXPECT_NEAR(plank.Transform().Position().y, 8.0f, 1e-3f) << "the plank rides on the body it was put under";
  EXPECT_NEAR(ball.Transform().Position().y, 8.6f, 0.08f) << "and lifts the ball with it";
}

TEST_F(RigidbodyTest, ColliderCentreAndSizeChangedAtRunTimeReshapeTheBody) {
  Ground();
  Rigidbody& crate = Crate({0.0f, 0.5f, 0.0f});
  Steps(20);
  auto& box = *crate.GameObject().GetComponent<BoxCollider>();
  // As a wreck piece takes the bounds of the mesh it shows: the box is now 2 high and sits 1 up.
  box.SetCenter({0.0f, 1.0f, 0.0f});
  box.SetSize({1.0f, 2.0f, 1.0f});
  // The box now spans from 0 to 2 above the object's origin, so the origin itself comes down from
  // 0.5 to ground level.
  Steps(100);
  EXPECT_NEAR(crate.Transform().Position().y, 0.0f, 0.02f) << "the box's bottom rests on the ground";
}

TEST_F(RigidbodyTest, ShutDownFreesEveryBodyAndCollider) {
  Ground();
  for (int i = 0; i < 5; ++i) Crate({0.0f, 1.0f + 1.1f * static_cast<float>(i), 0.0f});
  Steps(5);
  PhysicsWorld* physics = world_.FindExtension<PhysicsWorld>();
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(physics->BodyCount(), 5u);
  // The ground adds the sixth collider but no body.
  EXPECT_EQ(physics->ColliderCount(), 6u);
  world_.Shutdown();
  // The pointer is used after Shutdown, so the extension object has to stay alive through it; only
  // its contents go.
  EXPECT_EQ(physics->BodyCount(), 0u);
  EXPECT_EQ(physics->ColliderCount(), 0u);
}

}  // namespace
}  // namespace Engine::Testing
