#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Collider;
class RefRemap;
class Rigidbody;
}  // namespace Engine

namespace Game::Trap {

// Planks over lava that give way, tumbling.
class LavaHoleTrap : public TrapBase {
 public:
  // Each plank's angular velocity is this times a uniform draw in [0, 1] per axis.
  static constexpr float kTumble = 5.0f;

  std::vector<::Engine::Ref<::Engine::Rigidbody>> planksRigidbodies;
  ::Engine::Ref<::Engine::Collider> additionalBreakTrigger;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  // Records each plank's local pose.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct PlankPose {
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  std::vector<PlankPose> plankPoses_;
};

}  // namespace Game::Trap
