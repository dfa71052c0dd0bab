#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {

// A world with a float to tween and a journal of callbacks, stepped at 0.1 s frames.
class TweenTest : public WorldTest {
 protected:
  static constexpr double kFrame = 0.1;

  std::function<float()> Get() {
    return [this] { return value; };
  }
  std::function<void(float)> Set() {
    return [this](float v) { value = v; };
  }
  // A linear tween of `value` to `end`.
  Tween Linear(float end, float duration) { return Tween::To(Get(), Set(), end, duration).SetEase(Ease::Linear); }
  std::function<void()> Note(std::string text) {
    return [this, text] { journal.push_back(text); };
  }
  void Step(int frames = 1) { world_.StepFrames(frames, kFrame); }

  float value = 0.0f;
};

}  // namespace Engine::Testing
