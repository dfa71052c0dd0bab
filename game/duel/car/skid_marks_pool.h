#pragma once

#include "game/duel/car/skid_mark.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Game::Car {

// The scene's skid marks, cloned under this object; wheels take and release them.
class SkidMarksPool : public ::Utils::SceneSingleton<SkidMarksPool> {
 public:
  ::Utils::NodePool<SkidMark> pool;

  // Every mark back to the pool (the match's restore).
  void Restore();

 protected:
  // Builds the pool over its own object, without a return callback.
  void OnCreated() override;
};

}  // namespace Game::Car
