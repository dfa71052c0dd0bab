#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class RefRemap;
class Transform;
}  // namespace Engine

namespace Game::Gameplay {

// A light that follows one of the cars and turns to look at it.
class PlayerLight : public ::Engine::Behaviour {
 public:
  enum class TargetType { Player = 0, Opponent = 1 };

  TargetType targetType = TargetType::Player;
  float moveSpeed = 1.0f;
  glm::vec3 posOffset{0.0f};
  float lookAtSpeed = 1.0f;
  ::Engine::Ref<::Engine::Transform> target;

 protected:
  void Awake() override;
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::Gameplay
