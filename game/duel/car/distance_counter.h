#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Text;
class Transform;
}  // namespace Engine

namespace Game::Car {

// A world-space label on the bonus road showing how far the target got; it never counts down.
class DistanceCounter : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view kDistanceFormat = "{0}m";

  ::Engine::Ref<::Engine::Text> distanceText;
  ::Engine::Ref<::Engine::Transform> target;
  float bestDistance = 0.0f;
  glm::vec3 startPos{0.0f};

  // Bound in the scene; no code calls it.
  void StartCounting();
  // Hides the label and forgets the best distance.
  void StopCounting();

  DistanceCounter() = default;
  DistanceCounter(const DistanceCounter& other)
      : Behaviour(other), distanceText(other.distanceText), target(other.target) {}

 protected:
  // Starts hidden: the bonus road starts it.
  void Awake() override;
  void Update() override;

 private:
  void FollowTarget();
};

}  // namespace Game::Car
