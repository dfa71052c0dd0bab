/*
 * Puts shipped car models on a flat physics road and checks how body, wheels, triggers and skid
 * marks behave as time passes. Each test begins with Place, which builds the scene, the road, a
 * car slot and its model; most then call Play to let physics move the body. A test sets flags or a
 * velocity on the car or its model, and Steps carries these on to the wheels, so results are read
 * only after enough frames have run. The steering test is the exception: it calls the wheel
 * directly and needs no frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/skid_mark.h"
#include "game/duel/car/skid_marks_pool.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CarFacade;
using Game::Car::CarObject;
using Game::Car::CarWheel;

// A car of the catalogue on a real road, played (its body dynamic), stepped at 0.02 s.
class CarOnTheRoadTest : public GameTesting::CarTest {
 protected:
  // The scene comes first because ChangeCar looks the name up in the shop that StartScene creates.
  // The car is left unplayed, so a test can still move it or change layer rules before physics
  // takes hold. It returns void because ASSERT_NE requires that.
  void Place(const std::string& name) {
    StartScene();
    Ground();
    car = &AddCar();
    model = ChangeCar(*car, name);
    ASSERT_NE(model, nullptr) << name;
  }

  // Degrees between the car's up axis and the world's, so turning about the vertical counts as no
  // tilt. Rounding can push up.y slightly past 1, where acos gives NaN; the clamp prevents that.
  // An up.y of 0.9998 is about 1.1 degrees.
  static float Tilt(const glm::quat& rotation) {
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::degrees(std::acos(std::clamp(up.y, -1.0f, 1.0f)));
  }

  // Both pointers are borrowed from the scene and stay null until Place has run; model is also
  // null when the swapped-in car did not arrive within ChangeCar's five frames.
  CarFacade* car = nullptr;
  CarObject* model = nullptr;
};

class EveryCarModelTest : public CarOnTheRoadTest, public ::testing::WithParamInterface<std::string> {};

// Each model stands level on its four wheels with the road at its origin, its body clear of the
// road, and rolls on when pushed.
TEST_P(EveryCarModelTest, SettlesOnItsWheelsAtItsRideHeightAndRollsOn) {
  Place(GetParam());
  ASSERT_EQ(model->AllWheels().size(), 4u);
  EXPECT_EQ(model->steeringWheels.size(), 2u);
  EXPECT_EQ(model->motorWheels.size(), 2u);
  ASSERT_NE(model->Body(), nullptr);
  EXPECT_EQ(model->Body()->Layer(), CarObject::kBodyLayer);
  EXPECT_TRUE(model->hook);
  EXPECT_TRUE(model->IsBooster());
  ASSERT_TRUE(model->carPieces);
  EXPECT_FALSE(model->carPieces->toRopePieces.empty());

  car->Play();
  // 150 steps of 0.02 s give the car 3 s to drop and stop swaying before its rest pose is
  // measured. The road's top is at y = 0, so the origin should end there too.
  Steps(150);
  EXPECT_NEAR(car->Transform().Position().y, 0.0f, 0.03f);
  EXPECT_LT(Tilt(car->Transform().Rotation()), 1.0f);
  for (const auto& wheel : model->AllWheels()) {
    EXPECT_TRUE(wheel->WheelCollider()->IsGrounded()) << wheel->GameObject().Name();
    EXPECT_EQ(wheel->GameObject().Layer(), CarWheel::kWheelLayer);
  }
  // The car object's box took the body's bounds, and the body stands clear of the road.
  auto* box = car->GetComponent<Engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_NEAR(box->Size().z, model->ColliderSize().z, 1e-4f);
  // The box's centre is relative to the car's origin, so the bottom is origin plus centre minus
  // half the height: at rest, a centre of 0.6 and a height of 0.8 would give 0.2. This holds only
  // for an upright car, which the tilt check has just established.
  const float bodyBottom = car->Transform().Position().y + box->Center().y - box->Size().y / 2.0f;
  EXPECT_GT(bodyBottom, 0.1f);

  const float start = car->Transform().Position().z;
  car->rb->SetVelocity({0.0f, 0.0f, 5.0f});
  // One second at 5 units a second would cover 5 units; the limit of 4.5 leaves a tenth for
  // rolling losses, while dragging or locked wheels would fall short.
  Steps(50);
  EXPECT_GT(car->Transform().Position().z - start, 4.5f) << "free wheels roll with the road";
  EXPECT_LT(Tilt(car->Transform().Rotation()), 2.0f);
  EXPECT_GT(model->motorWheels.front()->WheelCollider()->Rpm(), 0.0f);
}

// The names come from the content code, so a model added to that list is tested without a change
// here.
INSTANTIATE_TEST_SUITE_P(Models, EveryCarModelTest, ::testing::ValuesIn(Game::Content::CarModelNames()));

TEST_F(CarOnTheRoadTest, BeforeAMatchTheWheelsIgnoreTheRoadAndTheCarRestsOnItsBody) {
  Place("Digger");
  // The rule is set before Play so that the wheels never carry the car, not even for the first
  // step. It belongs to Physics as a whole rather than to this car, and the same call with false
  // lifts it further down.
  Engine::Physics::IgnoreLayerCollision(kGroundLayer, CarWheel::kWheelLayer);
  car->Play();
  Steps(100);
  auto* box = car->GetComponent<Engine::BoxCollider>();
  const float bodyBottom = car->Transform().Position().y + box->Center().y - box->Size().y / 2.0f;
  EXPECT_NEAR(bodyBottom, 0.0f, 0.03f);
  for (const auto& wheel : model->AllWheels()) EXPECT_FALSE(wheel->WheelCollider()->IsGrounded());

  // The wheels' tops are still above the road: the car rises onto them when they meet it again.
  Engine::Physics::IgnoreLayerCollision(kGroundLayer, CarWheel::kWheelLayer, false);
  Steps(150);
  EXPECT_NEAR(car->Transform().Position().y, 0.0f, 0.03f);
}

TEST_F(CarOnTheRoadTest, TheWheelMeshesFollowTheirCollidersAndSpinInPlaceWhileBurningGum) {
  Place("Racer");
  car->Play();
  Steps(60);
  auto* wheel = model->motorWheels.front().Get();
  glm::vec3 position;
  glm::quat rotation;
  // The collider's world pose is where the suspension currently holds the wheel, and the visible
  // mesh must sit there within 1e-4.
  wheel->WheelCollider()->GetWorldPose(position, rotation);
  EXPECT_LT(glm::distance(wheel->Mesh()->Position(), position), 1e-4f);

  model->isBurningGum = true;
  Steps(2);  // the model hands its flags to the motor wheels after their frame's work
  // Sampled only once the flag has reached the wheel, so that the single step that follows holds
  // exactly one frame's worth of spin.
  const auto before = wheel->Mesh()->Rotation();
  Steps(1);
  EXPECT_NEAR(Engine::Quaternion::Angle(before, wheel->Mesh()->Rotation()), CarWheel::kBurningGumSpinDegrees, 0.5f);
  EXPECT_FALSE(model->steeringWheels.front()->isBurningGum) << "only the motor wheels spin";
}

TEST_F(CarOnTheRoadTest, BoostingSinksTheMotorWheelsAndTheyComeBackAfterwards) {
  Place("Digger");
  car->Play();
  auto& rear = model->motorWheels.front()->Transform();
  // Read before the first step, so this is the wheel's own height with no boost offset in it; the
  // later checks are all relative to it.
  const float rest = rear.LocalPosition().y;
  car->boost = 1000.0f;  // over-full: the car boosts by itself
  Steps(1);
  // Towards rest - 0.4 at 0.02 x 5 of the way a step.
  EXPECT_NEAR(rear.LocalPosition().y, rest - 0.04f, 1e-4f);
  Steps(100);
  // The offset is negative, about -0.4, so adding it lowers the wheel. If each step closes a tenth
  // of the remaining gap, 100 steps leave 0.4 x 0.9^100, roughly 0.00001, well inside the
  // tolerance.
  EXPECT_NEAR(rear.LocalPosition().y, rest + model->wheelsMoveYOffset, 1e-3f);
  EXPECT_NEAR(model->steeringWheels.front()->Transform().LocalPosition().y,
              model->steeringWheels.front()->WheelCollider()->Radius() + 0.098f, 0.01f)
      << "the front wheels stay";
  // Both the stored boost and the running flag are cleared, so the car has neither a supply nor a
  // boost in progress to keep the wheels down.
  car->boost = 0.0f;
  car->isBoost = false;
  Steps(100);
  EXPECT_FALSE(model->isBoosting);
  EXPECT_NEAR(rear.LocalPosition().y, rest, 1e-3f);
}

TEST_F(CarOnTheRoadTest, TheMatchSteersTheWheelsTowardsTheirTargetByTheirTurningDelta) {
  Place("Digger");
  auto& front = *model->steeringWheels.front();
  front.targetWheelAngle = 2.0f;
  // One call moves the angle by at most the turning delta: from 0 towards 2 it gets to 0.5. With a
  // delta of 3 the next call would reach 3.5, but it stops at the target, 2.
  front.UpdateSteeringAngle();
  EXPECT_FLOAT_EQ(front.WheelCollider()->SteerAngle(), 0.5f);
  model->SetTurningWheelDelta(3.0f);
  front.UpdateSteeringAngle();
  EXPECT_FLOAT_EQ(front.WheelCollider()->SteerAngle(), 2.0f);
  front.Restore();
  EXPECT_EQ(front.targetWheelAngle, 0.0f);
  EXPECT_EQ(front.turningWheelDelta, front.InitTurningDelta());
}

TEST_F(CarOnTheRoadTest, TheFinishLineCountsOnlyForAnEnabledCarAndATrapCatchesEvenTheFrozenLoser) {
  Place("Digger");
  std::vector<std::string> heard;
  Engine::Connection reached = car->ReachedLine.Connect([&](CarFacade&) { heard.push_back("ReachedLine"); });
  Engine::Connection trapped = car->GotTrapped.Connect([&](CarFacade&) { heard.push_back("GotTrapped"); });
  // Builds a trigger box that serves as a finish or a trap by its tag alone. It is 2 high and
  // centred at y = 1, so it stands on the road, and reaches half a unit either side of z.
  auto zone = [&](const char* tag, float z) -> Engine::SceneObject& {
    auto& object = Engine::SceneObject::Create(tag);
    object.SetTag(tag);
    object.Transform().SetPosition({0.0f, 1.0f, z});
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize({10.0f, 2.0f, 1.0f});
    box.SetIsTrigger(true);
    return object;
  };
  car->Play();
  Steps(20);
  // Places the car instead of driving it there, and clears its velocity so that it stays in the
  // zone. The five steps give physics time to report the overlap.
  auto drive = [&](float z) {
    car->rb->SetVelocity({0.0f, 0.0f, 0.0f});
    car->Transform().SetPosition({0.0f, 0.0f, z});
    Steps(5);
  };
  zone("Finish", 20.0f);
  drive(20.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"ReachedLine"});
  EXPECT_FALSE(car->gotTrapped);

  // Leaving the zone first matters: a car that never left could not enter the finish a second
  // time, and the silence after disabling would prove nothing.
  drive(0.0f);
  car->SetEnabled(false);  // the match freezes the loser
  drive(20.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"ReachedLine"}) << "a disabled car reaches the line without a word";

  zone("Trap", 40.0f);
  drive(40.0f);
  EXPECT_EQ(heard, (std::vector<std::string>{"ReachedLine", "GotTrapped"}));
  EXPECT_TRUE(car->gotTrapped);
}

TEST_F(CarOnTheRoadTest, ALoserThatMissesEveryTrapReportsItselfTrappedASecondLater) {
  Place("Digger");
  int trapped = 0;
  Engine::Connection connection = car->GotTrapped.Connect([&](CarFacade& which) {
    EXPECT_EQ(&which, car);
    EXPECT_FALSE(which.gotTrapped) << "raised before the flag is set";
    ++trapped;
  });
  car->SetEnabled(false);
  car->SetGotTrappedTimeout();
  // 40 steps are 0.8 s, short of the timeout. After arming again, 45 steps make 0.9 s on the new
  // count but 1.7 s on the old one, so silence shows that the first count was dropped. Ten more
  // reach 1.1 s and it fires.
  Steps(40);
  car->SetGotTrappedTimeout();  // arming again starts the second over
  Steps(45);
  EXPECT_EQ(trapped, 0);
  Steps(10);
  EXPECT_EQ(trapped, 1);
  EXPECT_TRUE(car->gotTrapped);
  // Two more seconds show that the timeout fires once and does not repeat.
  Steps(100);
  EXPECT_EQ(trapped, 1);
}

// Spinning motor wheels on the road drag a skid mark each and throw dust; when they stop spinning
// the marks stay on the road until the pool takes them all back.
TEST_F(CarOnTheRoadTest, SpinningWheelsLeaveSkidMarksThatStayUntilThePoolIsRestored) {
  Place("Pickup");
  Game::Content::AddSkidMarksPool(Engine::SceneObject::Create("Scenery"));
  auto* pool = Game::Car::SkidMarksPool::Instance();
  ASSERT_NE(pool, nullptr);
  car->Play();
  // The car must have settled first, since a wheel in the air leaves no mark by default.
  Steps(60);
  model->isBurningGum = true;
  car->rb->SetVelocity({0.0f, 0.0f, 4.0f});
  Steps(2);
  for (const auto& wheel : model->motorWheels) {
    EXPECT_TRUE(wheel->HasSkidMark());
    auto* dust = wheel->GameObject().GetComponentInChildren<Engine::ParticleSystem>(true);
    EXPECT_TRUE(dust->IsPlaying());
  }
  EXPECT_FALSE(model->steeringWheels.front()->HasSkidMark());
  // Released items are the marks handed out by the pool and not yet returned, here one for each
  // motor wheel.
  ASSERT_EQ(pool->pool.ReleasedItems().size(), 2u);
  Steps(30);
  auto* mark = pool->pool.ReleasedItems().front().Get();
  ASSERT_NE(mark, nullptr);
  EXPECT_GT(mark->Trail()->PositionCount(), 3) << "the mark drew a trail along the road";
  EXPECT_NEAR(mark->Transform().Position().y, 0.0f, 0.05f) << "at the road under the wheel";

  model->isBurningGum = false;
  Steps(2);
  for (const auto& wheel : model->motorWheels) EXPECT_FALSE(wheel->HasSkidMark());
  // The car is still moving, so a mark that still followed its wheel would drift away from this
  // position.
  const glm::vec3 left = mark->Transform().Position();
  Steps(20);
  EXPECT_EQ(mark->Transform().Position(), left) << "let go, the mark stays where it was";
  EXPECT_TRUE(mark->GameObject().ActiveSelf());

  // Restore empties and deactivates the marks but does not destroy them, which is why the pointer
  // taken earlier can still be read below.
  pool->Restore();
  EXPECT_TRUE(pool->pool.ReleasedItems().empty());
  EXPECT_EQ(mark->Trail()->PositionCount(), 0);
  EXPECT_FALSE(mark->GameObject().ActiveSelf());
}

TEST_F(CarOnTheRoadTest, AWheelOffTheRoadMarksOnlyWhenToldToIgnoreTheGround) {
  Place("Digger");
  Game::Content::AddSkidMarksPool(Engine::SceneObject::Create("Scenery"));
  // Held up in the air: no wheel touches anything.
  car->Transform().SetPosition({0.0f, 5.0f, 0.0f});
  car->Play();
  // Play makes the body dynamic, so kinematic has to be set after it; in the other order the car
  // would fall and its wheels could touch the road.
  car->rb->SetIsKinematic(true);
  model->isBurningGum = true;
  Steps(3);
  EXPECT_FALSE(model->motorWheels.front()->HasSkidMark());
  model->OmmitIsGroundedWhenIsBurningGum = true;
  Steps(2);
  EXPECT_TRUE(model->motorWheels.front()->HasSkidMark());
}

}  // namespace
