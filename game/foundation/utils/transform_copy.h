/*
 * Captures position, rotation and scale relative to the parent but not the parent itself, so
 * writing it back under another parent can give a different world pose.
 */
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/transform.h"

namespace Utils {

// A transform's local pose, kept as plain values.
struct TransformCopy {
  TransformCopy() = default;
  explicit TransformCopy(const Engine::Transform& transform)
      : localPosition(transform.LocalPosition()),
        localRotation(transform.LocalRotation()),
        localScale(transform.LocalScale()) {}

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};
};

}  // namespace Utils
