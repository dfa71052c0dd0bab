#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/scene/transform.h"

namespace Utils {

class TransformUtils {
 public:
  // A local pose with the parent it is relative to.
  struct TransformCopy {
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Engine::Ref<Engine::Transform> parent;
  };
  // A world pose with the local scale and the parent.
  struct WorldTransformCopy {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Engine::Ref<Engine::Transform> parent;
  };

  static TransformCopy Copy(const Engine::Transform& transform);
  static WorldTransformCopy WorldCopy(const Engine::Transform& transform);
  // The parent first, so the pose lands in the right space.
  static void CopyTo(const TransformCopy& copy, Engine::Transform& destination);
  static void CopyTo(const WorldTransformCopy& copy, Engine::Transform& destination);
};

}  // namespace Utils
