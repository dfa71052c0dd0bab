#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Collider;
class ParticleSystem;
class RefRemap;
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Game::Trap {

// A plane that dives from the sky onto the trap's spot and bursts into pieces.
class KamikazeTrap : public TrapBase {
 public:
  static constexpr float kStartHeight = 50.0f;
  // The start's x and z are whole numbers drawn in [kStartMin, kStartMax).
  static constexpr int kStartMin = -50;
  static constexpr int kStartMax = 50;
  static constexpr glm::vec3 kPlaneRestLocalPosition{100.0f, 100.0f, 100.0f};

  // Its physics pieces are found under it, each with its collider.
  ::Engine::Ref<::Engine::Transform> plane;
  // Asset data.
  float duration = 1.0f;
  ::Engine::Ease ease = ::Engine::Ease::InQuad;
  ::Engine::Ref<::Engine::ParticleSystem> explosionParticles;
  ::Engine::Ref<::Engine::Collider> explosionCollider;
  std::string hitSound = "Explosion";

  void Prepare() override;
  void Play() override;
  void Restore() override;

 protected:
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct Piece {
    ::Engine::Ref<::Engine::Rigidbody> body;
    ::Engine::Ref<::Engine::Collider> collider;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  void OnArrived();
  void RestorePieces();

  std::vector<Piece> pieces_;
  ::Engine::Tween dive_;
};

}  // namespace Game::Trap
