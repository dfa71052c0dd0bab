#pragma once

#include "engine/scene/behaviour.h"

namespace Engine {

// A behaviour that the frame's animation phase steps (animators, Animation components): it is
// registered with its world's AnimatorSystem while it is active and enabled.
class AnimatedBehaviour : public Behaviour {
 protected:
  AnimatedBehaviour() = default;
  AnimatedBehaviour(const AnimatedBehaviour& other) = default;

  void OnEnable() override;
  void OnDisable() override;

  // One frame's step by the frame's unscaled and scaled deltas.
  virtual void Advance(float unscaledDelta, float scaledDelta) = 0;

 private:
  friend class AnimatorSystem;
};

}  // namespace Engine
