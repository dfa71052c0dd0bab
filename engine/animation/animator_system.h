#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {

class World;
class Animator;

// Steps the enabled animators of one world in its frame loop's animation phase, in the order they
// were enabled. One per world, made when the first animator is enabled.
class AnimatorSystem {
 public:
  explicit AnimatorSystem(World& world);
  static AnimatorSystem& Current();

  void Register(Animator& animator);
  void Unregister(Animator& animator);

 private:
  void Update();

  World& world_;
  std::vector<Ref<Animator>> animators_;
  Connection hook_;
  bool updating_ = false;
};

}  // namespace Engine
