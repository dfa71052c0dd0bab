#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/time/time.h"
#include "framework/core/loop_host/loop_host_service.h"
#include "framework/core/threading/thread_utility.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Velmora::Testing {

// A real world with an initialised loop host on it, the test's thread as the main thread. The
// world's end forgets the recorded main thread and the first drain.
class LoopHostTest : public ::Engine::Testing::WorldTest {
 protected:
  LoopHostTest() {
    ThreadUtility::SetMainThreadId();
    host_.Initialize();
  }
  ~LoopHostTest() override {
    if (host_.IsInitialized()) host_.Deinitialize();
  }

  void Step(int frames = 1, double delta = kDelta) { world_.StepFrames(frames, delta); }
  std::int64_t Frame() const { return ::Engine::Time::FrameCount(); }

  static constexpr double kDelta = 0.25;
  LoopHostService host_;
};

// An action target whose bound method compares equal across calls, as the loop host's replacement and
// cancel rules need.
class Counter {
 public:
  void Hit() {
    ++hits;
    frames.push_back(::Engine::Time::FrameCount());
  }
  ::Engine::Action Action() { return ::Engine::Bind(this, &Counter::Hit); }

  int hits = 0;
  std::vector<std::int64_t> frames;
};

}  // namespace Velmora::Testing
