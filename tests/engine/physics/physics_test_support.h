#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {

// A real world stepped one fixed step (0.02 s) per frame, with a ground whose top is at y = 0.
class PhysicsTest : public WorldTest {
 protected:
  static constexpr double kStep = 0.02;

  void Steps(int count) { world_.StepFrames(count, kStep); }

  SceneObject& Ground(glm::vec3 size = {20.0f, 1.0f, 20.0f}) {
    auto& ground = SceneObject::Create("ground");
    ground.Transform().SetPosition({0.0f, -size.y / 2.0f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize(size);
    return ground;
  }

  // A unit cube with a body, its centre at the position.
  Rigidbody& Crate(glm::vec3 position, std::string name = "crate") {
    auto& crate = SceneObject::Create(std::move(name));
    crate.Transform().SetPosition(position);
    crate.AddComponent<BoxCollider>();
    return crate.AddComponent<Rigidbody>();
  }

  SceneObject& TriggerBox(glm::vec3 position, glm::vec3 size, std::string name = "zone") {
    auto& zone = SceneObject::Create(std::move(name));
    zone.Transform().SetPosition(position);
    auto& box = zone.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return zone;
  }
};

// Writes every physics callback as "label:Call:other" into a journal and keeps the last collision.
class ContactRecorder : public Behaviour {
 public:
  ContactRecorder(std::vector<std::string>* journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}

  Collision lastEnter;
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;

 protected:
  void OnTriggerEnter(Collider& other) override {
    Note("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
  void OnCollisionEnter(const Collision& collision) override {
    Note("CollisionEnter", *collision.collider);
    lastEnter = collision;
    if (onCollisionEnter) onCollisionEnter(collision);
  }
  void OnCollisionStay(const Collision& collision) override { Note("CollisionStay", *collision.collider); }
  void OnCollisionExit(const Collision& collision) override { Note("CollisionExit", *collision.collider); }

 private:
  void Note(const char* call, Collider& other) {
    journal_->push_back(label_ + ":" + call + ":" + other.GameObject().Name());
  }
  std::vector<std::string>* journal_;
  std::string label_;
};

// Journal entries with runs of the same entry squeezed to one, for order checks over many steps.
inline std::vector<std::string> Runs(const std::vector<std::string>& journal) {
  std::vector<std::string> runs;
  for (const auto& entry : journal) {
    if (runs.empty() || runs.back() != entry) runs.push_back(entry);
  }
  return runs;
}

}  // namespace Engine::Testing
