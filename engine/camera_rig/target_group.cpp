/*
 * Reduces several weighted targets to one point and a radius. Centre and BoundingRadius work from
 * the members' present positions, and members without a target or with no positive weight are left
 * out of both.
 */
#include "engine/camera_rig/target_group.h"

#include <algorithm>

namespace Engine {

// Adding a target that is already a member updates its weight and radius, so it is not counted
// twice.
void TargetGroup::AddMember(Engine::Transform& target, float weight, float radius) {
  for (auto& member : members) {
    if (member.target.Get() == &target) {
      member.weight = weight;
      member.radius = radius;
      return;
    }
  }
  members.push_back({Ref<Engine::Transform>(&target), weight, radius});
}

void TargetGroup::RemoveMember(const Engine::Transform& target) {
  std::erase_if(members, [&](const Member& m) { return m.target.Get() == &target; });
}

bool TargetGroup::IsEmpty() const {
  return std::none_of(members.begin(), members.end(), [](const Member& m) { return m.target && m.weight > 0.0f; });
}

glm::vec3 TargetGroup::Centre() const {
  glm::vec3 sum(0.0f);
  float weights = 0.0f;
  for (const auto& member : members) {
    if (!member.target || member.weight <= 0.0f) continue;
    sum += member.target->Position() * member.weight;
    weights += member.weight;
  }
  // Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. The test also avoids dividing by zero.
  return weights > 0.0f ? sum / weights : Transform().Position();
}

float TargetGroup::BoundingRadius() const {
  const glm::vec3 centre = Centre();
  float radius = 0.0f;
  for (const auto& member : members) {
    if (!member.target || member.weight <= 0.0f) continue;
    radius = std::max(radius, glm::distance(centre, member.target->Position()) + member.radius);
  }
  return radius;
}

void TargetGroup::LateUpdate() {
  if (!IsEmpty()) Transform().SetPosition(Centre());
}

glm::vec3 CameraTargetPosition(const Transform& target) {
  // The centre is computed afresh, so the aim does not depend on whether the group's LateUpdate
  // has already moved its object.
  if (const auto* group = target.GetComponent<TargetGroup>(); group != nullptr && !group->IsEmpty()) return group->Centre();
  return target.Position();
}

}  // namespace Engine
