/*
 * Stores each object's pose relative to its parent and derives world values on demand. A change to
 * a local value or to the parent goes through Moved, which marks the kept world poses below as
 * stale; WorldPose rebuilds them from the nearest valid ancestor at the next read. Hierarchy
 * changes are an Unlink followed by a Link, which edit the parent's child list or, for a root, the
 * scene's root list. World setters convert into the parent's space and store only local values.
 */
#include "engine/scene/transform.h"

#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/console.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
constexpr std::string_view kParentCycle = "Cannot make a transform a child of itself or of its descendants: ";
}  // namespace

// Copies the local pose only. Parent, children, slot and kept world pose start at their defaults,
// so the copy is in no sibling list until it is linked.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

std::unique_ptr<Component> Transform::CloneComponent() const { return std::make_unique<Transform>(*this); }

void Transform::ForgetWorld() const {
  worldValid_ = false;
  for (std::size_t i = 0; i < children_.Size(); ++i) {
    const Transform& child = children_.At(i);
    if (child.worldValid_) child.ForgetWorld();
  }
}

const Transform& Transform::WorldPose() const {
  if (worldValid_) return *this;
  // Applied to a point from right to left: scale, rotation, translation. A child at local x = 1
  // under an unrotated parent at x = 10 with scale 2 ends up at 10 + 2 * 1 = 12.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
  if (parent_ != nullptr) {
    // Validates the ancestors first, which keeps the rule that a valid pose has a valid parent;
    // ForgetWorld relies on it to stop early. These const reads do write the mutable fields.
    const Transform& parent = parent_->WorldPose();
    worldMatrix_ = parent.worldMatrix_ * local;
    worldRotation_ = parent.worldRotation_ * localRotation_;
  } else {
    worldMatrix_ = local;
    worldRotation_ = localRotation_;
  }
  worldValid_ = true;
  return *this;
}

// Does not take the transform out of the list it was in, so Unlink must come first. For a root the
// list belongs to the object's current scene, so scene_ must be right by then.
void Transform::Link(Transform* parent, int siblingIndex) {
  Moved();
  parent_ = parent;
  auto& list = parent != nullptr ? parent->children_ : GameObject().scene_->roots_;
  if (siblingIndex < 0) {
    list.PushBack(*this);
  } else {
    list.Insert(static_cast<std::size_t>(siblingIndex), *this);
  }
}

void Transform::Unlink() {
  Moved();
  if (parent_ != nullptr) {
    parent_->children_.Erase(*this);
    parent_ = nullptr;
  } else {
    GameObject().scene_->roots_.Erase(*this);
  }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Linking below itself would close a loop, and the walks up through parent_ would never end.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    Console::Error(std::string(kParentCycle) + GameObject().Name(), this);
    return;
  }
  // Taken while the old parent is still linked, since Unlink clears parent_ and with it the way to
  // the world pose.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();

  // Must precede the scene change: a root is erased from the root list of the scene it still
  // belongs to.
  Unlink();
  Scene& from = *GameObject().scene_;
  Scene& to = parent != nullptr ? *parent->GameObject().scene_ : from;
  if (&to != &from) {
    std::vector<SceneObject*> subtree;
    GameObject().CollectHierarchy(subtree, true);
    // Every object below moves along, each handed from the old scene to the new one, so that a
    // subtree never spans two scenes.
    for (auto* object : subtree) to.Adopt(from.Release(*object));
  }
  Link(parent);

  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    const glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
    // Divides per axis: a world scale of 6 under a parent scale of 2 gives a local 3. On an axis
    // where the parent's scale is zero, the world value is stored undivided.
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
    Moved();
  }
  // Comes last, when the new place and pose are both final.
  World::Current().Lifecycles().RefreshHierarchy(GameObject());
}

Transform& Transform::Root() {
  Transform* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return *root;
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (true) {
    const auto slash = path.find('/');
    const auto name = path.substr(0, slash);
    Transform* next = nullptr;
    for (std::size_t i = 0; i < at->children_.Size(); ++i) {
      Transform& child = at->children_.At(i);
      if (child.GameObject().Name() == name) {
        next = &child;
        break;
      }
    }
    // There is no backtracking: if two children are named Body and only the second has a Wheel,
    // "Body/Wheel" gives null.
    if (next == nullptr || slash == std::string_view::npos) return next;
    at = next;
    path.remove_prefix(slash + 1);
  }
}

int Transform::GetSiblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : GameObject().scene_->roots_;
  // A transform that is not in the list reports the list's size, one past the last index.
  return list.Contains(*this) ? static_cast<int>(list.IndexOf(*this)) : static_cast<int>(list.Size());
}

void Transform::SetSiblingIndex(int index) {
  Transform* parent = parent_;
  Unlink();
  // Counted after the removal, so with four siblings count is 3 and an index of 9 becomes 3, the
  // last place. Clamping below at 0 matters too, as Link takes a negative index to mean append.
  const int count = parent != nullptr ? static_cast<int>(parent->children_.Size())
                                      : static_cast<int>(GameObject().scene_->roots_.Size());
  Link(parent, std::clamp(index, 0, count));
}

void Transform::SetAsLastSibling() {
  Transform* parent = parent_;
  Unlink();
  Link(parent);
}

glm::mat4 Transform::LocalToWorldMatrix() const { return WorldPose().worldMatrix_; }

glm::vec3 Transform::Position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(position) : position;
  Moved();
}

glm::quat Transform::Rotation() const { return WorldPose().worldRotation_; }

void Transform::SetRotation(glm::quat rotation) {
  rotation = glm::normalize(rotation);
  // Solves parent * local = world for the local rotation. Normalizing keeps rounding errors from
  // building up over repeated calls.
  localRotation_ = parent_ != nullptr ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
  Moved();
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// Multiplies the local scales up to the root, ignoring the rotations in between.
glm::vec3 Transform::LossyScale() const { return parent_ != nullptr ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
  // w = 1 lets the translation apply; TransformVector passes 0 to leave it out.
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
  return glm::inverse(Rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(vector, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 vector) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(vector, 0.0f));
}

// Multiplying on the right turns the object about its own axes, not the parent's.
void Transform::Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
  const glm::vec3 direction = target - Position();
  // A target this close gives no usable direction, so the rotation stays as it is.
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(Quaternion::LookRotation(direction, up));
}

glm::vec3 Transform::LocalEulerAngles() const { return Quaternion::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = Quaternion::Euler(degrees);
  Moved();
}
glm::vec3 Transform::EulerAngles() const { return Quaternion::EulerAngles(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

}  // namespace Engine
