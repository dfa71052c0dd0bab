#pragma once

#include <memory>

#include "engine/core/event.h"

namespace Engine {

// A piece of work that finishes on a later frame (a scene load or unload): progress from 0 to 1,
// a done flag and a completion event raised on the main thread once. Routines can co_await it.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  Event<AsyncOperation&> Completed;

  // For the engine side that does the work.
  void SetProgress(float progress) { progress_ = progress; }
  void Complete();

 private:
  float progress_ = 0.0f;
  bool done_ = false;
};

}  // namespace Engine
