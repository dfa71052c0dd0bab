#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/transform.h"

namespace Utils {

// Closes a share of the gap to its target each frame, so it eases in rather than arriving at once.
class TargetFollower : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::Transform> target;
  float speed = 1.0f;

  void StepToTarget();

 protected:
  void Update() override { StepToTarget(); }
};

}  // namespace Utils
