#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class Collider;
class RefRemap;
class Rigidbody;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Game::Trap {

class BridgeDestroyTrigger;

// A bridge that collapses under the loser. Its haptic, Played event and sound come when it
// collapses (something enters the destroy trigger after Play), not when it is played.
class BridgeTrap : public TrapBase {
 public:
  static constexpr float kDestructionCubeHeight = 70.0f;
  static constexpr float kDestructionCubeGrowth = 0.25f;

  ::Engine::Ref<::Engine::SceneObject> fullBridge;
  std::vector<::Engine::Ref<::Engine::Rigidbody>> bridgePieces;
  ::Engine::Ref<::Engine::Collider> trapTrigger;
  ::Engine::Ref<::Engine::Transform> destructionCube;
  // Spelling kept; nothing reads it.
  float colapseDelay = 0.5f;

  BridgeTrap() = default;
  BridgeTrap(const BridgeTrap& other);

  void Play() override;
  void Restore() override;
  // Only after the bridge was played, once per play: the base Play, the whole bridge off, the pieces
  // on.
  void DestroyBridge();

  bool IsPlayed() const { return isPlayed_; }

 protected:
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct PiecePose {
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  bool isPlayed_ = false;
  bool isCollapsed_ = false;
  std::vector<PiecePose> piecePoses_;
  ::Engine::Ref<BridgeDestroyTrigger> destroyTrigger_;
  ::Engine::Connection destroyEntered_;
};

}  // namespace Game::Trap
