#pragma once

#include <functional>

namespace Utils {

// One running timer of the TransitionsManager: a plain record the manager advances every frame.
struct Transition {
  using OnUpdate = std::function<void(float progress)>;

  float duration = 0.0f;
  float elapsedTime = 0.0f;
  // Elapsed over duration, not clamped: the last call of a transition reads 1 or more. A progress
  // callback may change it, and the manager reads it again before deciding on completion.
  float Progress = 0.0f;
  OnUpdate Updated;
  std::function<void()> Completed;
};

}  // namespace Utils
