#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

namespace Engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;

  Engine::Rigidbody* Rigidbody() const;
};

// Queries and settings of the current world's simulation. Layers are the scene objects' layers,
// 0 to 31.
class Physics {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;
  static constexpr std::uint32_t kIgnoreRaycastLayer = 1u << 2;
  static constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~kIgnoreRaycastLayer;

  // The first collider the ray meets within maxDistance on the layers of the mask. A ray that starts
  // inside a collider does not hit it. A zero direction hits nothing.
  static std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                           float maxDistance = std::numeric_limits<float>::infinity(),
                                           std::uint32_t layerMask = kDefaultRaycastLayers,
                                           bool hitTriggers = true);

  // Metres per second squared; (0, -9.81, 0) by default.
  static glm::vec3 Gravity();
  static void SetGravity(glm::vec3 gravity);

  // Colliders on the two layers pass through each other and report nothing. Out-of-range layers are
  // refused (error log).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace Engine
