#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/component.h"
#include "engine/scene/sibling_list.h"

namespace Engine {

// Position, rotation and scale of an object relative to its parent, and the object's place in the
// hierarchy. Axes: +z forward, +y up, +x right. Euler angles are degrees applied z, then x, then y
// (roll, pitch, yaw) and read back in [0, 360).
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  Transform* Parent() const { return parent_; }
  // Null makes the object a root of its scene. With worldPositionStays the world pose is kept and the
  // local one recomputed; otherwise the local values are kept. Refused (error log) when the parent is
  // this transform or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;

  std::size_t ChildCount() const { return children_.Size(); }
  Transform& GetChild(std::size_t index) const { return children_.At(index); }
  // A child by name, or a descendant by a path of names joined by '/' ("Body/Wheel"), each step the
  // first child of that name, active or not.
  Transform* Find(std::string_view path) const;
  // Order among the siblings (the scene's roots for a root).
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    Moved();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    Moved();
  }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    Moved();
  }
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 position);
  glm::quat Rotation() const;
  void SetRotation(glm::quat rotation);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  // World scale as far as a non-uniform, rotated parent allows.
  glm::vec3 LossyScale() const;
  void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
  glm::vec3 TransformPoint(glm::vec3 point) const;
  glm::vec3 InverseTransformPoint(glm::vec3 point) const;
  // Rotation only.
  glm::vec3 TransformDirection(glm::vec3 direction) const { return Rotation() * direction; }
  glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
  // Rotation and scale, no translation.
  glm::vec3 TransformVector(glm::vec3 vector) const;
  glm::vec3 InverseTransformVector(glm::vec3 vector) const;

  void Translate(glm::vec3 offset) { SetPosition(Position() + offset); }
  void Rotate(glm::vec3 eulerDegrees);
  void LookAt(glm::vec3 target, glm::vec3 up = glm::vec3(0, 1, 0));


 protected:
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  friend class SceneObject;
  friend class Instantiation;
  friend class Lifecycle;
  friend class SceneManager;
  friend class SiblingList;

  static constexpr std::uint32_t kUnlinked = UINT32_MAX;

  // Moves the link without touching poses or activation; callers do those.
  void Link(Transform* parent, int siblingIndex = -1);
  void Unlink();
  // The local pose or the parent changed: the world pose kept for this transform and everything
  // below it is stale. A stale transform's descendants are all stale (a world pose is only taken
  // after its parent's), so the walk stops at the first one already stale.
  void Moved() {
    if (worldValid_) ForgetWorld();
  }
  void ForgetWorld() const;
  // The world matrix and rotation, taken again from the parent's when stale.
  const Transform& WorldPose() const;

  Transform* parent_ = nullptr;
  SiblingList children_;
  std::uint32_t siblingSlot_ = kUnlinked;  // place in the parent's children or the scene's roots
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Kept world pose: read far more often than written (rendering, physics, the UI read every
  // object's pose every frame), and computed by the same expressions as without it.
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldValid_ = false;
};

}  // namespace Engine
