/*
 * Gives duel tests a clock counted in fixed steps and short builders for physics objects. The
 * builders create scene objects, place them and add colliders or bodies; the test then advances
 * the world with Steps or Seconds and looks at the result.
 */
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace GameTesting {

// A fresh world and preference store, stepped on real physics at the default fixed step (0.02 s)
// with one fixed step per frame.
class DuelWorldTest : public FoundationTest {
 protected:
  static constexpr double kStep = 0.02;

  void Steps(int count) { world_.StepFrames(count, kStep); }
  // The added half rounds to the nearest step: 0.5 s is 25 steps, even if the division lands a
  // hair below 25, which a plain cast would cut to 24.
  void Seconds(double seconds) { Steps(static_cast<int>(seconds / kStep + 0.5)); }

  static Engine::SceneObject& Child(Engine::SceneObject& parent, std::string name, glm::vec3 localPosition = {}) {
    auto& child = Engine::SceneObject::Create(std::move(name));
    child.Transform().SetParent(&parent.Transform(), false);
    // Set after parenting, so the position is read relative to the parent.
    child.Transform().SetLocalPosition(localPosition);
    return child;
  }

  // A box with a body; kinematic bodies stay where they are put.
  static Engine::Rigidbody& Body(Engine::SceneObject& parent, std::string name, glm::vec3 localPosition,
                                 bool kinematic, glm::vec3 size = glm::vec3(1.0f)) {
    auto& object = Child(parent, std::move(name), localPosition);
    object.AddComponent<Engine::BoxCollider>().SetSize(size);
    auto& body = object.AddComponent<Engine::Rigidbody>();
    body.SetIsKinematic(kinematic);
    return body;
  }

  static Engine::BoxCollider& Trigger(Engine::SceneObject& parent, std::string name, glm::vec3 localPosition,
                                      glm::vec3 size) {
    // Adds no body of its own, unlike Body.
    auto& object = Child(parent, std::move(name), localPosition);
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return box;
  }

  static Engine::SceneObject& Ground(glm::vec3 size = {40.0f, 1.0f, 400.0f}) {
    auto& ground = Engine::SceneObject::Create("Ground");
    // The box is centred on its object, so half the height down puts the top face at y = 0. With
    // the default size the centre is at z = 180 and the ground runs from -20 to 380.
    ground.Transform().SetPosition({0.0f, -size.y / 2.0f, size.z / 2.0f - 20.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize(size);
    return ground;
  }
};

}  // namespace GameTesting
