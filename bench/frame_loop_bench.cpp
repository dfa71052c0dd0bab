// Frame-loop overhead per component per frame: 10,000 active components with trivial callbacks,
// stepped headless. Items processed = component-frames, so the reported rate reads as the cost of
// one component's share of a frame.
#include <benchmark/benchmark.h>

#include "engine/core/console.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace {

constexpr int kComponents = 10000;

class Spinner : public Engine::Behaviour {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
  void FixedUpdate() override { ++ticks; }
};

void FrameLoopPerComponent(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  for (int i = 0; i < kComponents; ++i) Engine::SceneObject::Create("spinner").AddComponent<Spinner>();
  world.StepFrame(0.02);  // Start everything outside the measured loop
  for (auto _ : state) {
    world.StepFrame(0.02);  // one fixed step per frame
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
  state.counters["components"] = kComponents;
}
BENCHMARK(FrameLoopPerComponent)->Unit(benchmark::kMicrosecond);

}  // namespace
