/*
 * Groups static helpers that copy, reset and adjust a transform. GetCopy and Set form a pair for
 * storing a local pose and writing it back, without the parent; SetValues works straight from
 * another transform and moves this one under the same parent.
 */
#pragma once

#include <vector>

#include "engine/scene/transform.h"
#include "game/foundation/utils/transform_copy.h"

namespace Utils {

class TransformExtensions {
 public:
  static TransformCopy GetCopy(const Engine::Transform& transform) { return TransformCopy(transform); }
  static void Set(Engine::Transform& transform, const TransformCopy& copy);

  // Keeps the local scale; ResetLocalValues calls this and then sets the scale to 1 as well.
  static void ResetLocalPositionAndRotation(Engine::Transform& transform);
  static void ResetLocalValues(Engine::Transform& transform);
  // Takes the other's parent, world pose and local scale.
  static void SetValues(Engine::Transform& transform, const Engine::Transform& other);
  static std::vector<Engine::Transform*> GetChildren(const Engine::Transform& transform);

  // These three work in world space, the SetLocalPos ones relative to the parent.
  static void SetPosX(Engine::Transform& transform, float x);
  static void SetPosY(Engine::Transform& transform, float y);
  static void SetPosZ(Engine::Transform& transform, float z);
  static void SetLocalPosX(Engine::Transform& transform, float x);
  static void SetLocalPosY(Engine::Transform& transform, float y);
  static void SetLocalPosZ(Engine::Transform& transform, float z);
  static void SetLocalScaleX(Engine::Transform& transform, float x);
  static void SetLocalScaleY(Engine::Transform& transform, float y);
  static void SetLocalScaleZ(Engine::Transform& transform, float z);
  static void SetLocalEulerX(Engine::Transform& transform, float x);
  static void SetLocalEulerY(Engine::Transform& transform, float y);
  static void SetLocalEulerZ(Engine::Transform& transform, float z);
};

}  // namespace Utils
