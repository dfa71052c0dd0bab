/*
 * Passes the core's startup and display calls on to two optional functions, and drops both on
 * release.
 */
#include "engine/tween/tweener.h"

namespace Engine::detail {

void Tweener::Startup() {
  if (startup) startup(relative);
}

void Tweener::ApplyPass(double, double to, bool, bool) {
  // A single value depends only on where the pass lands, so the other arguments are unused.
  if (apply) apply(EasedFraction(to));
}

void Tweener::Release() {
  TweenCore::Release();
  startup = nullptr;
  apply = nullptr;
}

}  // namespace Engine::detail
