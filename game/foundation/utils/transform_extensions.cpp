/*
 * Changes a transform by whole poses or by single axes. Four templates read a vector, replace one
 * component and write the vector back, for world position, local position, local scale and local
 * Euler angles. The one-axis setters at the end just choose a template and an index, fixed at
 * compile time: 0, 1 or 2 for x, y or z.
 */
#include "game/foundation/utils/transform_extensions.h"

namespace Utils {
namespace {

// The other two world coordinates go back as read. Under a rotated parent, moving along one world
// axis can still change several local coordinates.
template <int Axis>
void SetWorld(Engine::Transform& transform, float value) {
  auto position = transform.Position();
  position[Axis] = value;
  transform.SetPosition(position);
}

template <int Axis>
void SetLocal(Engine::Transform& transform, float value) {
  auto position = transform.LocalPosition();
  position[Axis] = value;
  transform.SetLocalPosition(position);
}

template <int Axis>
void SetScale(Engine::Transform& transform, float value) {
  auto scale = transform.LocalScale();
  scale[Axis] = value;
  transform.SetLocalScale(scale);
}

// The other two angles are those the transform reports for its current rotation.
template <int Axis>
void SetEuler(Engine::Transform& transform, float value) {
  auto euler = transform.LocalEulerAngles();
  euler[Axis] = value;
  transform.SetLocalEulerAngles(euler);
}

}  // namespace

// The parent is left as it is, so the copy is applied relative to whichever parent the transform
// has now.
void TransformExtensions::Set(Engine::Transform& transform, const TransformCopy& copy) {
  transform.SetLocalPosition(copy.localPosition);
  transform.SetLocalRotation(copy.localRotation);
  transform.SetLocalScale(copy.localScale);
}

void TransformExtensions::ResetLocalPositionAndRotation(Engine::Transform& transform) {
  transform.SetLocalPosition(glm::vec3(0.0f));
  // The quaternion constructor takes w first, so this is the identity rotation.
  transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void TransformExtensions::ResetLocalValues(Engine::Transform& transform) {
  ResetLocalPositionAndRotation(transform);
  transform.SetLocalScale(glm::vec3(1.0f));
}

void TransformExtensions::SetValues(Engine::Transform& transform, const Engine::Transform& other) {
  // Changing the parent comes before the world pose, so the pose written last holds whatever the
  // new parent did to it.
  transform.SetParent(other.Parent());
  transform.SetPositionAndRotation(other.Position(), other.Rotation());
  transform.SetLocalScale(other.LocalScale());
}

std::vector<Engine::Transform*> TransformExtensions::GetChildren(const Engine::Transform& transform) {
  std::vector<Engine::Transform*> children;
  children.reserve(transform.ChildCount());
  // The list is a snapshot in index order that owns nothing, so a caller can re-parent children
  // while walking it.
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) children.push_back(&transform.GetChild(i));
  return children;
}

void TransformExtensions::SetPosX(Engine::Transform& transform, float x) { SetWorld<0>(transform, x); }
void TransformExtensions::SetPosY(Engine::Transform& transform, float y) { SetWorld<1>(transform, y); }
void TransformExtensions::SetPosZ(Engine::Transform& transform, float z) { SetWorld<2>(transform, z); }
void TransformExtensions::SetLocalPosX(Engine::Transform& transform, float x) { SetLocal<0>(transform, x); }
void TransformExtensions::SetLocalPosY(Engine::Transform& transform, float y) { SetLocal<1>(transform, y); }
void TransformExtensions::SetLocalPosZ(Engine::Transform& transform, float z) { SetLocal<2>(transform, z); }
void TransformExtensions::SetLocalScaleX(Engine::Transform& transform, float x) { SetScale<0>(transform, x); }
void TransformExtensions::SetLocalScaleY(Engine::Transform& transform, float y) { SetScale<1>(transform, y); }
void TransformExtensions::SetLocalScaleZ(Engine::Transform& transform, float z) { SetScale<2>(transform, z); }
void TransformExtensions::SetLocalEulerX(Engine::Transform& transform, float x) { SetEuler<0>(transform, x); }
void TransformExtensions::SetLocalEulerY(Engine::Transform& transform, float y) { SetEuler<1>(transform, y); }
void TransformExtensions::SetLocalEulerZ(Engine::Transform& transform, float z) { SetEuler<2>(transform, z); }

}  // namespace Utils
