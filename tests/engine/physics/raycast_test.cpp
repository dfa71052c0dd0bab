/*
 * Checks which collider a ray from the origin reports and with what distance, point, normal and
 * body. The fixture lines unit cubes up along +z, with a trigger and a box on the skipped layer in
 * front of two walls, and puts a body with a child collider on -z. Rays are cast before and after
 * stepping and right after a change, so queries have to see the colliders' current state without a
 * step.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace Engine::Testing {
namespace {

class PhysicsRaycastTest : public PhysicsTest {
 protected:
  PhysicsRaycastTest() {
    Box("near-trigger", {0.0f, 0.0f, 2.0f}, 0).GetComponent<BoxCollider>()->SetIsTrigger(true);
    Box("ignored", {0.0f, 0.0f, 1.0f}, 2);  // the ignore-raycast layer
    Box("wall", {0.0f, 0.0f, 5.0f}, 0);
    Box("far-wall", {0.0f, 0.0f, 10.0f}, 3);
    // A body whose only collider sits on a child with its own layer.
    auto& car = SceneObject::Create("car");
    car.Transform().SetPosition({0.0f, 0.0f, -5.0f});
    // Kinematic, so gravity does not pull the car out of the ray's path during the steps between
    // passes.
    car.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& wheel = SceneObject::Create("wheel");
    // The child keeps its local pose and so sits at the car's origin, z = -5, with its near face
    // 4.5 from the ray's start.
    wheel.Transform().SetParent(&car.Transform(), false);
    wheel.SetLayer(5);
    wheel.AddComponent<BoxCollider>();
  }

  SceneObject& Box(std::string name, glm::vec3 position, int layer) {
    auto& box = SceneObject::Create(std::move(name));
    box.Transform().SetPosition(position);
    box.SetLayer(layer);
    box.AddComponent<BoxCollider>();
    return box;
  }
};

TEST_F(PhysicsRaycastTest, HitsTheNearestColliderOnTheMaskWithinReach) {
  struct Case {
    const char* label;
    glm::vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    const char* expected;  // null: no hit
    float distance;
  };
  constexpr float kFar = std::numeric_limits<float>::infinity();
  // Distances are to the near face, half a metre before the centre: the wall at 5 is hit at 4.5,
  // beyond the reach of 4 in the short case. The direction of length 7 still counts reach and
  // distance in metres.
  const Case cases[] = {
      {"default", {0, 0, 1}, kFar, Physics::kDefaultRaycastLayers, true, "near-trigger", 1.5f},
      {"no triggers", {0, 0, 1}, kFar, Physics::kDefaultRaycastLayers, false, "wall", 4.5f},
      {"every layer", {0, 0, 1}, kFar, Physics::kAllLayers, true, "ignored", 0.5f},
      {"layer 3 only", {0, 0, 1}, kFar, 1u << 3, true, "far-wall", 9.5f},
      {"short", {0, 0, 1}, 4.0f, Physics::kDefaultRaycastLayers, false, nullptr, 0.0f},
      {"unnormalised", {0, 0, 7}, 5.0f, Physics::kDefaultRaycastLayers, false, "wall", 4.5f},
      {"away", {0, 1, 0}, kFar, Physics::kAllLayers, true, nullptr, 0.0f},
      {"zero direction", {0, 0, 0}, kFar, Physics::kAllLayers, true, nullptr, 0.0f},
      {"body child", {0, 0, -1}, kFar, Physics::kDefaultRaycastLayers, true, "wheel", 4.5f},
      {"body child masked", {0, 0, -1}, kFar, Physics::kDefaultRaycastLayers & ~(1u << 5), true, nullptr, 0.0f},
  };
  for (int pass = 0; pass < 2; ++pass) {
    // Before any step (colliders just added) and after some.
    for (const auto& c : cases) {
      const auto hit = Physics::Raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask, c.hitTriggers);
      if (c.expected == nullptr) {
        EXPECT_FALSE(hit.has_value()) << c.label;
        // Leaving here also keeps the zero direction away from the normalize below, which would
        // divide by zero.
        continue;
      }
      ASSERT_TRUE(hit.has_value()) << c.label;
      EXPECT_EQ(hit->collider->GameObject().Name(), c.expected) << c.label;
      EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.label;
      const glm::vec3 along = glm::normalize(c.direction);
      EXPECT_NEAR(glm::length(hit->point - along * c.distance), 0.0f, 1e-3f) << c.label;
      EXPECT_NEAR(glm::dot(hit->normal, -along), 1.0f, 1e-3f) << c.label << ": the face turned to the ray";
    }
    Steps(3);
  }
  const auto wheel = Physics::Raycast({0, 0, 0}, {0, 0, -1});
  ASSERT_TRUE(wheel.has_value());
  EXPECT_EQ(wheel->Rigidbody(), SceneObject::Find("car")->GetComponent<Rigidbody>());
}

TEST_F(PhysicsRaycastTest, MovedAndRemovedCollidersAreSeenAtOnce) {
  SceneObject* wall = SceneObject::Find("wall");
  wall->Transform().SetPosition({0.0f, 0.0f, 3.0f});
  // Triggers are off because the one at z = 2 would otherwise be hit at 1.5, before the moved wall
  // at 2.5.
  auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kDefaultRaycastLayers, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
  wall->SetActive(false);
  hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, Physics::kDefaultRaycastLayers, false);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GameObject().Name(), "far-wall");
}

}  // namespace
}  // namespace Engine::Testing
