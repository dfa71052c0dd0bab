/*
 * Drives a four-wheeled car through the simulation to check WheelCollider's suspension, rolling,
 * steering, braking and load sharing. The fixture builds the car from a body, a box and four child
 * wheels, and several tests start from one that has dropped onto the ground and settled. Expected
 * heights follow from the constants: body offset, spring travel and wheel radius add up to the
 * ride height. Wheels and ground have separate layers, which lets one test switch their contact
 * off and on. Sprung mass and the grounded flag are also read straight after a change, before a
 * step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/wheel_collider.h"
#include "engine/time/time.h"
#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

// A 1000 kg car: a 1.8 x 0.5 x 4 body whose centre is its origin, and four wheels of radius 0.4
// whose tops sit inside it, 0.1 below its centre, 0.8 to each side and 1.4 ahead and behind, with
// 0.3 m of travel. Resting with each spring at its target (half the travel), the body stands at
// 0.1 + 0.3 x (1 - 0.5) + 0.4 = 0.65 above the ground.
constexpr float kRideHeight = 0.65f;
constexpr float kTopBelowCentre = 0.1f;
constexpr float kCarMass = 1000.0f;
constexpr float kRadius = 0.4f;
constexpr float kGravity = 9.81f;
constexpr int kWheelLayer = 10;
constexpr int kGroundLayer = 9;

class WheelColliderTest : public PhysicsTest {
 protected:
  // Non-owning pointers that are good only until the car's object is destroyed.
  struct Car {
    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

    void Steer(float degrees) const {
      wheels[0]->SetSteerAngle(degrees);
      wheels[1]->SetSteerAngle(degrees);
    }
    float Yaw() const {
      const glm::vec3 heading = body->Transform().Forward();
      // Zero along +z and positive towards +x, so a heading of (1, 0, 1) is 45 degrees.
      return glm::degrees(std::atan2(heading.x, heading.z));
    }
  };

  Car MakeCar(glm::vec3 position) {
    Car car;
    auto& object = SceneObject::Create("car");
    object.Transform().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize({1.8f, 0.5f, 4.0f});
    car.body = &object.AddComponent<Rigidbody>();
    car.body->SetMass(kCarMass);
    const float y = -kTopBelowCentre;
    const glm::vec3 places[] = {{-0.8f, y, 1.4f}, {0.8f, y, 1.4f}, {-0.8f, y, -1.4f}, {0.8f, y, -1.4f}};
    for (std::size_t i = 0; i < 4; ++i) {
      auto& wheel = SceneObject::Create("wheel");
      wheel.SetLayer(kWheelLayer);
      wheel.Transform().SetParent(&object.Transform(), false);
      wheel.Transform().SetLocalPosition(places[i]);
      // Only the radius is set below; spring, damper and travel stay at the component's defaults,
      // on which the ride height depends.
      car.wheels[i] = &wheel.AddComponent<WheelCollider>();
      car.wheels[i]->SetRadius(kRadius);
    }
    return car;
  }

  // A car that has come to rest on its wheels.
  Car SettledCar() {
    Ground().SetLayer(kGroundLayer);
    // Fully extended, the wheels reach 0.1 + 0.3 + 0.4 = 0.8 below the centre, so the car drops
    // 0.4 m before they touch.
    Car car = MakeCar({0.0f, 1.2f, 0.0f});
    Steps(150);
    return car;
  }
};

TEST_F(WheelColliderTest, CarSettlesAtItsRideHeightWithEachWheelCarryingItsShare) {
  for (double step : {0.02, 0.01}) {
    SCOPED_TRACE(step);
    Time::SetFixedDeltaTime(static_cast<float>(step));
    SceneObject& ground = Ground();
    Car car = MakeCar({0.0f, 1.2f, 0.0f});
    // Frames stay at 0.02 s while the step is 0.02 or 0.01, so both rounds cover the same 3 s.
    world_.StepFrames(150, 0.02);
    EXPECT_NEAR(car.body->Transform().Position().y, kRideHeight, 0.01f);
    EXPECT_LT(glm::length(car.body->Velocity()), 0.05f);
    EXPECT_GT(std::abs(car.body->Transform().Rotation().w), 0.9999f) << "a level car on a level ground stays level";
    for (auto* wheel : car.wheels) {
      EXPECT_FLOAT_EQ(wheel->SprungMass(), kCarMass / 4.0f);
      ASSERT_TRUE(wheel->IsGrounded());
      const auto hit = wheel->GetGroundHit();
      ASSERT_TRUE(hit.has_value());
      EXPECT_EQ(hit->collider, ground.GetComponent<BoxCollider>());
      EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
      EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
      EXPECT_NEAR(hit->force, kCarMass / 4.0f * kGravity, 0.02f * kCarMass / 4.0f * kGravity)
          << "at rest each spring carries its share of the weight";
      glm::vec3 position;
      glm::quat rotation;
      wheel->GetWorldPose(position, rotation);
      EXPECT_NEAR(position.y, kRadius, 0.01f) << "the wheel's centre is its radius above the ground";
    }
    // The next round builds its own ground and car in the same place, so both go first.
    Destroy(car.body->GameObject());
    Destroy(ground);
    Steps(1);
  }
}

TEST_F(WheelColliderTest, CarRollsAlongTheRoadWhenItsVelocityIsSet) {
  Car car = SettledCar();
  car.body->SetVelocity({0.0f, 0.0f, 5.0f});
  Steps(50);
  const glm::vec3 position = car.body->Transform().Position();
  EXPECT_NEAR(position.z, 5.0f, 0.3f) << "one second at about 5 m/s: free wheels barely slow it";
  EXPECT_NEAR(position.x, 0.0f, 0.02f);
  EXPECT_NEAR(position.y, kRideHeight, 0.02f);
  EXPECT_NEAR(car.Yaw(), 0.0f, 0.2f);
  // Speed over circumference, times 60 for minutes: 5 / 2.513 * 60 is about 119 rpm.
  const float rolling = car.body->Velocity().z / (glm::two_pi<float>() * kRadius) * 60.0f;
  for (auto* wheel : car.wheels) {
    EXPECT_NEAR(wheel->Rpm(), rolling, 0.02f * rolling) << "the wheels roll without slipping";
    EXPECT_NEAR(wheel->GetGroundHit()->forwardDir.z, 1.0f, 1e-3f);
  }
}

TEST_F(WheelColliderTest, SteeredCarTurnsAndDriftsToTheSideItSteers) {
  struct Case {
    float steer;
    float sign;  // of the turn: positive is to the right (+x)
  };
  for (const Case c : {Case{15.0f, 1.0f}, Case{-15.0f, -1.0f}}) {
    SCOPED_TRACE(c.steer);
    Car car = SettledCar();
    car.Steer(c.steer);
    car.body->SetVelocity({0.0f, 0.0f, 5.0f});
    Steps(50);
    const glm::vec3 position = car.body->Transform().Position();
    // Multiplying by the sign lets one set of bounds serve both turns: x = -0.5 with sign -1
    // counts as 0.5.
    EXPECT_GT(position.x * c.sign, 0.3f) << "it leaves the straight line on the steered side";
    EXPECT_GT(car.Yaw() * c.sign, 5.0f) << "and heads that way";
    EXPECT_NEAR(position.y, kRideHeight, 0.05f);
    for (auto* wheel : car.wheels) EXPECT_TRUE(wheel->IsGrounded());
    Destroy(car.body->GameObject());
    Destroy(*SceneObject::Find("ground"));
    Steps(1);
  }
}

TEST_F(WheelColliderTest, WheelWhoseLayerIgnoresTheGroundHangsAndTheCarRestsOnItsBody) {
  // Set before the car exists, so the wheels pass through the ground from the start and the box,
  // 0.5 high, lands with its centre at 0.25.
  Physics::IgnoreLayerCollision(kWheelLayer, kGroundLayer);
  Car car = SettledCar();
  EXPECT_NEAR(car.body->Transform().Position().y, 0.25f, 0.03f) << "the body lies on the ground";
  for (auto* wheel : car.wheels) {
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_FALSE(wheel->GetGroundHit().has_value());
    glm::vec3 position;
    glm::quat rotation;
    wheel->GetWorldPose(position, rotation);
    // With the body at 0.25 the wheel's centre hangs at 0.25 - 0.1 - 0.3 = -0.15, below the
    // ground's surface.
    EXPECT_NEAR(position.y, car.body->Transform().Position().y - kTopBelowCentre - 0.3f, 0.01f) << "fully extended";
  }

  // Turned on again while the body lies there: the wheels find the ground and lift it.
  Physics::IgnoreLayerCollision(kWheelLayer, kGroundLayer, false);
  // The wheel tops are 0.1 below the body's centre and so still 0.15 above the ground here, which
  // lets a ray going down from them find it.
  Steps(100);
  EXPECT_NEAR(car.body->Transform().Position().y, kRideHeight, 0.02f);
  for (auto* wheel : car.wheels) EXPECT_TRUE(wheel->IsGrounded());
}

TEST_F(WheelColliderTest, RayPassesItsOwnCarAndTriggersAndStopsAtTheGround) {
  Ground().SetLayer(kGroundLayer);
  Car car = MakeCar({0.0f, 1.2f, 0.0f});
  // Under the wheel tops: a plate of the car's own shape and a trigger riding on it, then a trigger
  // lying on the road. None of them may hold a wheel up.
  auto& plate = SceneObject::Create("plate");
  plate.Transform().SetParent(&car.body->Transform(), false);
  // At ride height the plate is at 0.35 and the sensor at 0.2, both between the wheel tops at 0.55
  // and the ground, so a ray that did not skip them would stop short.
  plate.Transform().SetLocalPosition({0.0f, -0.3f, 0.0f});
  plate.AddComponent<BoxCollider>().SetSize({2.0f, 0.05f, 4.2f});
  auto& sensor = SceneObject::Create("sensor");
  sensor.Transform().SetParent(&car.body->Transform(), false);
  sensor.Transform().SetLocalPosition({0.0f, -0.45f, 0.0f});
  auto& sensorBox = sensor.AddComponent<BoxCollider>();
  sensorBox.SetSize({2.0f, 0.1f, 4.2f});
  sensorBox.SetIsTrigger(true);
  TriggerBox({0.0f, 0.1f, 1.4f}, {4.0f, 0.1f, 1.0f}, "puddle");
  Steps(150);
  EXPECT_NEAR(car.body->Transform().Position().y, kRideHeight, 0.01f);
  for (auto* wheel : car.wheels) {
    ASSERT_TRUE(wheel->IsGrounded());
    EXPECT_EQ(wheel->GetGroundHit()->collider->GameObject().Name(), "ground");
  }
}

TEST_F(WheelColliderTest, SprungMassBalancesAboutTheCentreOfMass) {
  struct Case {
    glm::vec3 centreOfMass;
    float front;  // share of each front wheel, as a fraction of the mass
    float rear;
  };
  // With the centre of mass 0.2 ahead the wheel places from it are z = 1.2 and -1.6: the shares
  // f and r satisfy 2f + 2r = 1 and 1.2 f = 1.6 r.
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f}, 0.25f, 0.25f},
      {{0.0f, 0.0f, 0.2f}, 0.5f * 1.6f / 2.8f, 0.5f * 1.2f / 2.8f},
      {{0.0f, -0.2f, -0.7f}, 0.5f * 0.7f / 2.8f, 0.5f * 2.1f / 2.8f},
  };
  // In the third case the wheel places are 2.1 ahead and 0.7 behind, so 2.1 f = 0.7 r: 125 kg on
  // each front wheel and 375 on each rear one. Its height offset of -0.2 plays no part.
  for (const auto& c : cases) {
    // No ground is made in this test: the shares come from where the wheels sit, not from measured
    // loads.
    Car car = MakeCar({0.0f, 5.0f, 0.0f});
    car.body->SetCenterOfMass(c.centreOfMass);
    Steps(1);
    float total = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(car.wheels[i]->SprungMass(), (i < 2 ? c.front : c.rear) * kCarMass, 0.5f)
          << "wheel " << i << " centre of mass z " << c.centreOfMass.z;
      total += car.wheels[i]->SprungMass();
    }
    EXPECT_NEAR(total, kCarMass, 0.01f);
    Destroy(car.body->GameObject());
    Steps(1);
  }

  // One wheel alone carries everything; a wheel without a body carries nothing.
  auto& unicycle = SceneObject::Create("unicycle");
  unicycle.Transform().SetPosition({10.0f, 5.0f, 0.0f});
  unicycle.AddComponent<Rigidbody>().SetMass(80.0f);
  auto& only = SceneObject::Create("only");
  only.Transform().SetParent(&unicycle.Transform(), false);
  // The wheel is off to the side of the centre, where no balance is possible; it still takes the
  // full 80 kg, without a step having run.
  only.Transform().SetLocalPosition({0.3f, 0.0f, 0.5f});
  EXPECT_FLOAT_EQ(only.AddComponent<WheelCollider>().SprungMass(), 80.0f);
  auto& loose = SceneObject::Create("loose");
  EXPECT_EQ(loose.AddComponent<WheelCollider>().SprungMass(), 0.0f);
}

TEST_F(WheelColliderTest, BrakeTorqueStopsTheCarAndReleasingItLetsItRoll) {
  Car car = SettledCar();
  // Under its share of the weight a wheel with a grip of 1 can pass on about 2452 N * 0.4 m = 981
  // N m, so 3000 keeps it locked.
  for (auto* wheel : car.wheels) wheel->SetBrakeTorque(3000.0f);
  car.body->SetVelocity({0.0f, 0.0f, 5.0f});
  Steps(100);
  // Locked wheels slide with the grip of 1: it stops within v^2 / (2 g) = 1.3 m.
  EXPECT_LT(car.body->Transform().Position().z, 1.6f);
  EXPECT_LT(std::abs(car.body->Velocity().z), 0.05f);
  for (auto* wheel : car.wheels) EXPECT_NEAR(wheel->Rpm(), 0.0f, 1.0f);

  for (auto* wheel : car.wheels) wheel->SetBrakeTorque(0.0f);
  const float start = car.body->Transform().Position().z;
  car.body->SetVelocity({0.0f, 0.0f, 5.0f});
  Steps(50);
  EXPECT_GT(car.body->Transform().Position().z - start, 4.5f);
}

TEST_F(WheelColliderTest, KinematicCarFeelsTheGroundButIsNotMovedByItsWheels) {
  Ground().SetLayer(kGroundLayer);
  // At 0.7 the road is within the wheels' full reach of 0.8, so they touch while the body is held.
  Car car = MakeCar({0.0f, 0.7f, 0.0f});
  car.body->SetIsKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(car.body->Transform().Position().y, 0.7f);
  for (auto* wheel : car.wheels) EXPECT_TRUE(wheel->IsGrounded());
  car.body->SetIsKinematic(false);
  Steps(150);
  EXPECT_NEAR(car.body->Transform().Position().y, kRideHeight, 0.01f) << "freed, it settles on its springs";
}

TEST_F(WheelColliderTest, DisabledWheelLeavesTheSimulationAndItsShareGoesToTheOthers) {
  Car car = SettledCar();
  // The flag, the share and the new split are read without a step, so disabling must take effect
  // at once.
  car.wheels[3]->SetEnabled(false);
  EXPECT_FALSE(car.wheels[3]->IsGrounded());
  EXPECT_EQ(car.wheels[3]->SprungMass(), 0.0f);
  float total = 0.0f;
  for (std::size_t i = 0; i < 3; ++i) total += car.wheels[i]->SprungMass();
  EXPECT_NEAR(total, kCarMass, 0.01f);
  Steps(100);
  EXPECT_EQ(world_.FindExtension<PhysicsWorld>()->WheelCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(car.wheels[i]->IsGrounded());
}

TEST_F(WheelColliderTest, ValuesThatAreNotNumbersAreRefused) {
  auto& object = SceneObject::Create("wheel");
  auto& wheel = object.AddComponent<WheelCollider>();
  wheel.SetRadius(std::nanf(""));
  // The infinite stiffness is refused and the default of 35000 stays, with one error logged for
  // each of the two calls.
  wheel.SetSuspensionSpring({std::numeric_limits<float>::infinity(), 1.0f, 0.5f});
  EXPECT_EQ(wheel.Radius(), 0.5f);
  EXPECT_EQ(wheel.SuspensionSpring().spring, 35000.0f);
  EXPECT_EQ(CountLogs(LogKind::Error), 2);
  // Finite values out of range are clamped instead of refused: the damper -5 becomes 0 and the
  // target 3 becomes 1.
  wheel.SetSuspensionSpring({100.0f, -5.0f, 3.0f});
  EXPECT_EQ(wheel.SuspensionSpring().damper, 0.0f);
  EXPECT_EQ(wheel.SuspensionSpring().targetPosition, 1.0f);
}

}  // namespace
}  // namespace Engine::Testing
