/*
 * Takes a snapshot of a transform together with its parent, in local or world terms, and writes it
 * to a transform of the caller's choice. The type of the copy selects the matching CopyTo.
 */
#include "game/foundation/utils/transform_utils.h"

namespace Utils {

TransformUtils::TransformCopy TransformUtils::Copy(const Engine::Transform& transform) {
  return {transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale(), transform.Parent()};
}

TransformUtils::WorldTransformCopy TransformUtils::WorldCopy(const Engine::Transform& transform) {
  return {transform.Position(), transform.Rotation(), transform.LocalScale(), transform.Parent()};
}

void TransformUtils::CopyTo(const TransformCopy& copy, Engine::Transform& destination) {
  destination.SetParent(copy.parent.Get());
  destination.SetLocalPosition(copy.localPosition);
  destination.SetLocalRotation(copy.localRotation);
  destination.SetLocalScale(copy.localScale);
}

void TransformUtils::CopyTo(const WorldTransformCopy& copy, Engine::Transform& destination) {
  destination.SetParent(copy.parent.Get());
  destination.SetPositionAndRotation(copy.position, copy.rotation);
  // The scale is local even in a world copy, so the world size can differ if the parent's scale
  // has changed since.
  destination.SetLocalScale(copy.localScale);
}

}  // namespace Utils
