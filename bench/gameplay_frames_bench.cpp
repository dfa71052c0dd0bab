// Frames of the gameplay scene, headless and unpaced: the whole game as the executable runs it
// (framework services, desktop plug-ins, the gameplay scene's objects), 600 frames per iteration
// of 1/60 s each. "x_real_time" is game seconds run per wall-clock second: how many times faster
// than real time a headless run goes.
#include <benchmark/benchmark.h>

#include "bench/game_in_gameplay.h"

namespace {

constexpr int kFrames = 600;

void GameplayFramesUnpaced(benchmark::State& state) {
  auto& loop = RopeDuel::Bench::GameInGameplay("/tmp/rope-duel-bench-XXXXXX").World().Loop();
  for (auto _ : state) {
    for (int i = 0; i < kFrames; ++i) loop.RunSimulatedFrame();
  }
  const double gameSeconds = kFrames * loop.SimulatedFrameDelta();
  state.counters["x_real_time"] =
      benchmark::Counter(gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["frames"] = kFrames;
}
BENCHMARK(GameplayFramesUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RopeDuel::Bench::RunBenchmarksThenShutDown(argc, argv); }
