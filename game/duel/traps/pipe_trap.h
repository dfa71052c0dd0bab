#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Engine {
class RefRemap;
class Rigidbody;
}  // namespace Engine

namespace Game::Trap {

// A stack of pipes that rolls loose onto the loser; each play starts from the stacked pose.
class PipeTrap : public TrapBase {
 public:
  void Prepare() override;
  void Play() override;
  void Restore() override;

  int PieceCount() const { return static_cast<int>(pieces_.size()); }

 protected:
  // Every body among its children, with its local pose, made kinematic.
  void Awake() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  struct Piece {
    ::Engine::Ref<::Engine::Rigidbody> body;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };

  std::vector<Piece> pieces_;
};

}  // namespace Game::Trap
