#pragma once

#include <functional>
#include <memory>

#include "engine/tween/tween.h"
#include "engine/tween/tween_core.h"

namespace Engine::detail {

// A tween of one value: `startup` captures the start (and turns a relative end into an absolute
// one), `apply` shows the value for an eased fraction. Both are empty for a plain delay.
class Tweener final : public TweenCore {
 public:
  std::function<void(bool relative)> startup;
  std::function<void(float eased)> apply;

 protected:
  void Startup() override;
  void ApplyPass(double from, double to, bool passStart, bool callbacks) override;
  void Release() override;
};

// Registers the tween with the current world's manager, which steps it from now on.
Tween MakeTween(const std::shared_ptr<TweenCore>& core);

}  // namespace Engine::detail
