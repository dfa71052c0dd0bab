/*
 * Drives a car into boxes and records, in order, which of the detector's two events each hit
 * raises. SetUp settles the car, subscribes to both events and only then places the boxes, so the
 * journal starts empty. RunInto picks a box by its lane, and the test compares the whole journal
 * after the hits, which also catches surplus or misordered events.
 */
#include "game/duel/car/collision_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "tests/game/duel/car/car_test_support.h"

namespace {

using Game::Car::CollisionDetector;

// A played car on the road runs into boxes: two obstacles (layer 8) and a wall on another layer.
class CollisionDetectorTest : public GameTesting::CarTest {
 protected:
  static constexpr int kObstacleLayer = 8;

  void SetUp() override {
    StartScene();
    Ground();
    car = &AddCar();
    ASSERT_NE(ChangeCar(*car, "Digger"), nullptr);
    car->Play();
    // One second for the car to settle before anything listens. A fatal failure in SetUp makes the
    // framework skip the test body, so the pointers can be used there unchecked.
    Steps(50);
    detector = car->collisionDetector.Get();
    ASSERT_NE(detector, nullptr);
    entered = detector->CollisionEntered.Connect([this](const Engine::Collision& hit) {
      journal.push_back("Entered " + hit.GameObject().Name());
    });
    firstTime = detector->CollisionEnteredFirstTime.Connect([this](const Engine::Collision& hit) {
      journal.push_back("FirstTime " + hit.GameObject().Name());
    });
    Box("Cone", kObstacleLayer, -3.0f);
    Box("Barrel", kObstacleLayer, 3.0f);
    Box("Wall", 0, 9.0f);
  }

  void Box(const std::string& name, int layer, float x) {
    auto& box = Engine::SceneObject::Create(name);
    box.SetLayer(layer);
    // Half of the 1.2 height puts the box's foot on the road. With a depth of 1 its near face is
    // at z = 7.5.
    box.Transform().SetPosition({x, 0.6f, 8.0f});
    box.AddComponent<Engine::BoxCollider>().SetSize({1.0f, 1.2f, 1.0f});
  }

  // Back at the start line in lane x, then driven forwards into whatever stands in the lane.
  void RunInto(float x) {
    car->Transform().SetPosition({x, 0.0f, 0.0f});
    car->rb->SetVelocity({0.0f, 0.0f, 8.0f});
    // 60 steps at 8 units a second cover up to 9.6 units, enough to reach the face at 7.5 from the
    // start line.
    Steps(60);
  }

  Game::Car::CarFacade* car = nullptr;
  CollisionDetector* detector = nullptr;
  std::vector<std::string> journal;
  Engine::Connection entered;
  Engine::Connection firstTime;
};

TEST_F(CollisionDetectorTest, EachObstaclePaysOncePerMatchAndOtherLayersNotAtAll) {
  RunInto(-3.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Entered Cone", "FirstTime Cone"}));
  RunInto(-3.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Entered Cone", "FirstTime Cone", "Entered Cone"}));
  RunInto(3.0f);
  RunInto(9.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Entered Cone", "FirstTime Cone", "Entered Cone", "Entered Barrel",
                                               "FirstTime Barrel"}))
      << "the wall is not an obstacle";
  // Three obstacle hits, but the Cone is counted once.
  EXPECT_EQ(detector->CollidedCount(), 2u);

  // The car's restore starts the next match: each obstacle pays again.
  car->Restore();
  EXPECT_EQ(detector->CollidedCount(), 0u);
  car->Play();
  journal.clear();
  RunInto(-3.0f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Entered Cone", "FirstTime Cone"}));
}

}  // namespace
