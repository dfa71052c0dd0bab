/*
 * Times World::StepFrame while many endless tweens or sequences run, at several counts, so the
 * cost for each can be compared as their number grows. The world is made first, then the tweens
 * over floats in a local vector, and the timed loop does nothing but step frames.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/console.h"
#include "engine/scene/world.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace {

// One frame of many live value tweens: the per-tween cost of the animation phase.
void BM_FrameWithTweens(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
  for (auto& value : values) {
    // The lambdas hold references to the vector's elements, so the vector must not grow while they
    // run. Endless loops keep the load constant; a single one-second pass would be over after
    // about 60 frames.
    Engine::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 1.0f)
        .SetLoops(-1, Engine::LoopType::Yoyo);
  }
  for (auto _ : state) world.StepFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithTweens)->Arg(100)->Arg(1000)->Arg(10000);

// Sequences of four entries each, looping.
void BM_FrameWithSequences(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  std::vector<float> values(static_cast<std::size_t>(state.range(0)), 0.0f);
  for (auto& value : values) {
    auto tweenTo = [&value](float end) {
      return Engine::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, 0.25f);
    };
    Engine::Sequence::Create()
        .Append(tweenTo(1.0f))
        .Append(tweenTo(0.0f))
        .AppendCallback([] {})
        .Append(tweenTo(2.0f))
        .SetLoops(-1);
  }
  for (auto _ : state) world.StepFrame(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithSequences)->Arg(100)->Arg(1000);

}  // namespace
