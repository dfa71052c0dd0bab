#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/physics/rigidbody.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Animator;
class ParticleSystem;
class RefRemap;
}  // namespace Engine

namespace Game::Trap {

// A hanging container whose cargo drops on the loser.
class ContainerTrap : public TrapBase {
 public:
  ::Engine::Ref<::Engine::Animator> lineAnimator;
  // Asset data.
  glm::vec3 releaseForce{0.0f};
  ::Engine::ForceMode forceMode = ::Engine::ForceMode::Impulse;
  ::Engine::Ref<::Engine::ParticleSystem> dust;

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  // Records each child physics body and its local pose.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct BodyPose {
    ::Engine::Ref<::Engine::Rigidbody> body;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  std::vector<BodyPose> bodies_;
};

}  // namespace Game::Trap
