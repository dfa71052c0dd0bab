#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// Several objects framed as one: a virtual camera that follows or looks at this group's object
// aims at the weighted centre of its members. The group's own object is moved there each frame.
class TargetGroup final : public Behaviour {
 public:
  struct Member {
    Ref<Engine::Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
  };

  std::vector<Member> members;

  void AddMember(Engine::Transform& target, float weight = 1.0f, float radius = 0.0f);
  void RemoveMember(const Engine::Transform& target);
  // Members that are gone or weigh nothing count for nothing.
  bool IsEmpty() const;
  // The weighted mean of the members' positions; the group object's own position when empty.
  glm::vec3 Centre() const;
  // The radius of the sphere about the centre that holds every member's own sphere.
  float BoundingRadius() const;

 protected:
  void LateUpdate() override;
};

// Where a camera aims when its target is this transform: a group's centre, else the position.
glm::vec3 CameraTargetPosition(const Transform& target);

}  // namespace Engine
