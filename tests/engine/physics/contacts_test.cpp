/*
 * Checks what behaviours are told about triggers and collisions: which calls come, in what order,
 * on which object and with what data. Recorders write each call to a journal and can also run a
 * function of the test's own inside the callback, which is how removal and exceptions in the
 * middle of a step are tried. A journal belongs to the test and is only pointed to by its
 * recorder, so it has to outlive the steps in which that recorder can still be called. Steps are
 * 0.02 s long, which the expected distances and counts rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

using Journal = std::vector<std::string>;
using ContactsTest = PhysicsTest;

int Count(const Journal& journal, const std::string& entry) {
  return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

// A small ball gliding along +x without gravity, from x = -3 at 2 m/s.
Rigidbody& GlidingBall(std::string name = "ball") {
  // The scene owns the ball; the reference is good only until the object is destroyed.
  auto& ball = SceneObject::Create(std::move(name));
  ball.Transform().SetPosition({-3.0f, 0.0f, 0.0f});
  ball.AddComponent<SphereCollider>().SetRadius(0.25f);
  auto& body = ball.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetVelocity({2.0f, 0.0f, 0.0f});
  return body;
}

TEST_F(ContactsTest, TriggerReportsEnterOnceThenStaysThenExitsOnceOnBothSides) {
  Journal zoneJournal, ballJournal;
  SceneObject& zone = TriggerBox({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  zone.AddComponent<ContactRecorder>(&zoneJournal, "zone");
  Rigidbody& ball = GlidingBall();
  ball.GameObject().AddComponent<ContactRecorder>(&ballJournal, "ball");

  Steps(200);
  EXPECT_EQ(Runs(zoneJournal), (Journal{"zone:TriggerEnter:ball", "zone:TriggerStay:ball", "zone:TriggerExit:ball"}));
  EXPECT_EQ(Runs(ballJournal), (Journal{"ball:TriggerEnter:zone", "ball:TriggerStay:zone", "ball:TriggerExit:zone"}));
  // Inside from x = -0.75 to 0.75 at 2 m/s: 0.75 s, about 37 steps.
  EXPECT_NEAR(Count(zoneJournal, "zone:TriggerStay:ball"), 37, 3);
  // 200 steps are 4 s, so an undisturbed ball gets from -3 to -3 + 2 * 4 = 5.
  EXPECT_NEAR(ball.Transform().Position().x, 5.0f, 1e-3f) << "a trigger pushes nothing";
}

TEST_F(ContactsTest, CollisionEnterCarriesTheOtherColliderTheApproachVelocityAndContacts) {
  Journal groundJournal, crateJournal;
  SceneObject& ground = Ground();
  ground.AddComponent<ContactRecorder>(&groundJournal, "ground");
  Rigidbody& crate = Crate({0.0f, 0.5f + 1.25f, 0.0f});
  auto& crateRecorder = crate.GameObject().AddComponent<ContactRecorder>(&crateJournal, "crate");
  auto& groundRecorder = *ground.GetComponent<ContactRecorder>();

  Steps(60);
  EXPECT_EQ(Runs(crateJournal), (Journal{"crate:CollisionEnter:ground", "crate:CollisionStay:ground"}));
  EXPECT_EQ(Runs(groundJournal), (Journal{"ground:CollisionEnter:crate", "ground:CollisionStay:crate"}));

  // Dropped 1.25 m: it meets the ground at about sqrt(2 g h) = 4.95 m/s.
  const Collision& seenByCrate = crateRecorder.lastEnter;
  EXPECT_EQ(seenByCrate.collider, ground.GetComponent<BoxCollider>());
  // This is the body of the other side, and the ground has a collider but no body.
  EXPECT_EQ(seenByCrate.rigidbody, nullptr);
  // Relative velocity is the other side's minus one's own: 0 - (-4.95) for the crate and -4.95 - 0
  // for the ground. Normals and impulses likewise point towards the one who is told, so each side
  // sees the other's values with the sign turned.
  EXPECT_NEAR(seenByCrate.relativeVelocity.y, 4.95f, 0.3f) << "the ground comes up at the crate";
  ASSERT_FALSE(seenByCrate.contacts.empty());
  for (const auto& contact : seenByCrate.contacts) {
    EXPECT_NEAR(contact.normal.y, 1.0f, 1e-3f) << "the crate is pushed up";
    EXPECT_NEAR(contact.point.y, 0.0f, 0.1f);
    EXPECT_EQ(contact.thisCollider, crate.GetComponent<BoxCollider>());
  }
  const Collision& seenByGround = groundRecorder.lastEnter;
  EXPECT_EQ(seenByGround.rigidbody, &crate);
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -4.95f, 0.3f);
  ASSERT_FALSE(seenByGround.contacts.empty());
  EXPECT_NEAR(seenByGround.contacts.front().normal.y, -1.0f, 1e-3f);
  EXPECT_GT(seenByCrate.impulse.y, 1.0f) << "the landing impulse pushes the crate up";
  EXPECT_FLOAT_EQ(seenByGround.impulse.y, -seenByCrate.impulse.y);

  crate.Transform().SetPosition({0.0f, 5.0f, 0.0f});
  // Cleared after the move but before the next step, so the journal holds only what the move
  // causes.
  crateJournal.clear();
  Steps(2);
  EXPECT_EQ(Runs(crateJournal), (Journal{"crate:CollisionExit:ground"}));
}

TEST_F(ContactsTest, KinematicAgainstStaticReportsNoCollision) {
  Journal journal;
  Ground().AddComponent<ContactRecorder>(&journal, "ground");
  // With its centre at 0.4 the block sinks 0.1 into the ground, so there is a real overlap to keep
  // silent about.
  Rigidbody& block = Crate({0.0f, 0.4f, 0.0f});
  block.SetIsKinematic(true);
  Steps(10);
  EXPECT_TRUE(journal.empty());
}

TEST_F(ContactsTest, CallbackThatRemovesAnObjectLeavesTheStepSound) {
  enum class Action { DestroyOther, DeactivateOther, DestroySelf, DisableOtherCollider };
  for (Action action : {Action::DestroyOther, Action::DeactivateOther, Action::DestroySelf, Action::DisableOtherCollider}) {
    Journal zoneJournal, otherJournal;
    SceneObject& zone = TriggerBox({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    auto& recorder = zone.AddComponent<ContactRecorder>(&zoneJournal, "zone");
    Rigidbody& ball = GlidingBall();
    ball.GameObject().AddComponent<ContactRecorder>(&otherJournal, "ball");
    // After the steps either object may be gone, and the plain references with it. A Ref turns
    // false when its object is destroyed, so the checks and the clean-up below go through these.
    const Ref<SceneObject> zoneRef(&zone);
    const Ref<SceneObject> ballRef(&ball.GameObject());
    // The action is captured by value, the rest by reference. The zone can destroy itself here,
    // while its own recorder is running, because Destroy takes effect later and not inside the
    // call.
    recorder.onTriggerEnter = [&, action](Collider& other) {
      switch (action) {
        case Action::DestroyOther: Destroy(other.GameObject()); break;
        case Action::DeactivateOther: other.GameObject().SetActive(false); break;
        case Action::DestroySelf: Destroy(zone); break;
        case Action::DisableOtherCollider: other.SetEnabled(false); break;
      }
    };
    Steps(200);
    const auto runs = Runs(zoneJournal);
    ASSERT_FALSE(runs.empty()) << static_cast<int>(action);
    EXPECT_EQ(runs.front(), "zone:TriggerEnter:ball") << static_cast<int>(action);
    EXPECT_EQ(Count(zoneJournal, "zone:TriggerEnter:ball"), 1) << static_cast<int>(action);
    EXPECT_EQ(Count(zoneJournal, "zone:TriggerStay:ball"), 0) << "nothing stays after it left";
    // A zone that destroyed itself is exempt: it is not required to hear the exit.
    if (action != Action::DestroySelf) {
      EXPECT_EQ(runs.back(), "zone:TriggerExit:ball") << "the zone learns that the ball left";
    }
    EXPECT_EQ(!ballRef, action == Action::DestroyOther);
    EXPECT_EQ(!zoneRef, action == Action::DestroySelf);
    // Whatever survived must go before the round ends, because its recorder points to journals
    // that live only that long. The step carries the destruction out, and the next round can use
    // the same names again.
    if (zoneRef) Destroy(*zoneRef);
    if (ballRef) Destroy(*ballRef);
    Steps(1);
    EXPECT_EQ(SceneObject::Find("zone"), nullptr);
    EXPECT_EQ(SceneObject::Find("ball"), nullptr);
  }
}

TEST_F(ContactsTest, OnlyActiveAndEnabledBehavioursAreCalled) {
  Journal onJournal, offJournal;
  Ground();
  Rigidbody& crate = Crate({0.0f, 1.0f, 0.0f});
  crate.GameObject().AddComponent<ContactRecorder>(&onJournal, "on");
  crate.GameObject().AddComponent<ContactRecorder>(&offJournal, "off").SetEnabled(false);
  // The crate falls half a metre in about 0.32 s, or 16 steps, so it has landed well within the
  // 30.
  Steps(30);
  EXPECT_FALSE(onJournal.empty());
  EXPECT_TRUE(offJournal.empty());
}

TEST_F(ContactsTest, CallbackThatThrowsIsLoggedAndTheStepGoesOn) {
  Journal firstJournal, secondJournal;
  Ground();
  Rigidbody& crate = Crate({0.0f, 1.0f, 0.0f});
  auto& first = crate.GameObject().AddComponent<ContactRecorder>(&firstJournal, "first");
  // It throws on Enter only, and the crate lands once, so exactly one exception is expected in the
  // log.
  first.onCollisionEnter = [](const Collision&) { throw std::runtime_error("landing failed"); };
  // Added after the one that throws, to show that the exception does not cut off the behaviours
  // behind it.
  crate.GameObject().AddComponent<ContactRecorder>(&secondJournal, "second");
  Steps(60);
  EXPECT_EQ(CountLogs(LogKind::Exception), 1);
  EXPECT_TRUE(Logged(LogKind::Exception, "landing failed"));
  EXPECT_EQ(Count(secondJournal, "second:CollisionEnter:ground"), 1) << "the next behaviour is still called";
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, IgnoredLayersPassThroughAndReportNothing) {
  Journal journal;
  SceneObject& ground = Ground();
  ground.SetLayer(9);
  Rigidbody& crate = Crate({0.0f, 1.0f, 0.0f});
  crate.GameObject().SetLayer(8);
  crate.GameObject().AddComponent<ContactRecorder>(&journal, "crate");
  Physics::IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and asked as (9, 8): the order of the two layers makes no difference.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Steps(30);
  EXPECT_LT(crate.Transform().Position().y, 0.0f);
  EXPECT_TRUE(journal.empty());

  Physics::IgnoreLayerCollision(8, 9, false);
  crate.Transform().SetPosition({0.0f, 1.0f, 0.0f});
  // Without this the crate would keep its falling speed from the first half of the test.
  crate.SetVelocity({});
  Steps(60);
  EXPECT_NEAR(crate.Transform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(Count(journal, "crate:CollisionEnter:ground"), 1);

  // 40 is not a valid layer; the call reports an error instead of storing anything for it.
  Physics::IgnoreLayerCollision(8, 40);
  EXPECT_TRUE(Logged(LogKind::Error, "layers"));
}

TEST_F(ContactsTest, ChildColliderReportsToItsOwnObjectAndToTheBodysObject) {
  Journal bodyJournal, childJournal;
  TriggerBox({0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
  auto& car = SceneObject::Create("car");
  car.Transform().SetPosition({-3.0f, 0.0f, 0.0f});
  // The body sits on the car and the only collider on the wheel, so a single contact has to be
  // reported on two objects.
  auto& body = car.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  car.AddComponent<ContactRecorder>(&bodyJournal, "car");
  auto& wheel = SceneObject::Create("wheel");
  // Passing false keeps the local position, which is zero, so the wheel moves to the car at x = -3
  // and starts outside the zone.
  wheel.Transform().SetParent(&car.Transform(), false);
  wheel.AddComponent<SphereCollider>().SetRadius(0.25f);
  wheel.AddComponent<ContactRecorder>(&childJournal, "wheel");
  body.SetVelocity({2.0f, 0.0f, 0.0f});
  Steps(200);
  EXPECT_EQ(Runs(bodyJournal), (Journal{"car:TriggerEnter:zone", "car:TriggerStay:zone", "car:TriggerExit:zone"}));
  EXPECT_EQ(Runs(childJournal),
            (Journal{"wheel:TriggerEnter:zone", "wheel:TriggerStay:zone", "wheel:TriggerExit:zone"}));
}

}  // namespace
}  // namespace Engine::Testing
