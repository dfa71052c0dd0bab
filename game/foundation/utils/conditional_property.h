/*
 * Wraps a value whose setter is gated by a flag, and names the instantiations for common types.
 */
#pragma once

#include <utility>

#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/ui/canvas_group.h"

namespace Utils {

// A value that takes assignments only while switched on.
template <typename T>
class ConditionalProperty {
 public:
  bool Enabled = false;

  const T& Value() const { return value_; }
  // With the flag off the value is dropped, not deferred: SetValue(5) on a new ConditionalInt
  // leaves 0, even after Enabled is turned on.
  void SetValue(T value) {
    if (Enabled) value_ = std::move(value);
  }

 private:
  T value_{};
};

using ConditionalInt = ConditionalProperty<int>;
using ConditionalFloat = ConditionalProperty<float>;
using ConditionalAnimationCurve = ConditionalProperty<Engine::AnimationCurve>;
using ConditionalCanvasGroup = ConditionalProperty<Engine::Ref<Engine::CanvasGroup>>;
using ConditionalGradient = ConditionalProperty<Engine::Gradient>;

}  // namespace Utils
