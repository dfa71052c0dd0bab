// One simulation step of a particle system holding 10,000 live particles, with gravity, in world
// space. Items processed = particle updates, so the rate reads as the cost of one particle's step.
#include <benchmark/benchmark.h>

#include "engine/core/console.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

constexpr int kParticles = 10000;

void ParticleStep(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  auto& system = Engine::SceneObject::Create("fx").AddComponent<Engine::ParticleSystem>();
  system.main.maxParticles = kParticles;
  system.main.startLifetime = Engine::MinMaxCurve(1e6f);  // nothing dies during the run
  system.main.gravityModifier = Engine::MinMaxCurve(1.0f);
  system.main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  system.emission.rateOverTime = Engine::MinMaxCurve(0.0f);
  system.Emit(kParticles);
  for (auto _ : state) {
    system.Simulate(0.02f);
    benchmark::ClobberMemory();
  }
  if (system.ParticleCount() != kParticles) state.SkipWithError("particles were lost");
  state.SetItemsProcessed(state.iterations() * kParticles);
  state.counters["particles"] = kParticles;
}
BENCHMARK(ParticleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
