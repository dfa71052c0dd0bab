#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/duel/traps/trap_base.h"

namespace Game::Trap {

class SpikesWall;

// Spiked walls that close in from both sides. Restore does only the base work: the walls' own
// animation brings them back.
class SpikesWallsTrap : public TrapBase {
 public:
  void Prepare() override;
  void Play() override;
  void Restore() override;

  const std::vector<::Engine::Ref<SpikesWall>>& Walls() const { return walls_; }

 protected:
  // Collects its walls.
  void Awake() override;

 private:
  std::vector<::Engine::Ref<SpikesWall>> walls_;
};

}  // namespace Game::Trap
