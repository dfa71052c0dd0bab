#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {

class World;
class AnimatedBehaviour;

// Steps the enabled animators and Animation components of one world in its frame loop's animation
// phase, in the order they were enabled, with or without a window. One per world, made when the
// first of them is enabled.
class AnimatorSystem {
 public:
  explicit AnimatorSystem(World& world);
  static AnimatorSystem& Current();

  void Register(AnimatedBehaviour& player);
  void Unregister(AnimatedBehaviour& player);

 private:
  void Update();

  World& world_;
  std::vector<Ref<AnimatedBehaviour>> players_;
  Connection hook_;
  bool updating_ = false;
};

}  // namespace Engine
