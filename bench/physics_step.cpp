// Cost of one physics step with a few hundred bodies: cubes dropped in a loose grid on a ground,
// each step pushing transforms in, stepping Bullet, writing poses back and diffing contact pairs.
// Measured once while the pile is settling (many new contacts) and once at rest (mostly asleep).
#include <benchmark/benchmark.h>

#include "engine/core/console.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

void BuildPile(int bodies) {
  auto& ground = Engine::SceneObject::Create("ground");
  ground.Transform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<Engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
  const int side = 10;
  for (int i = 0; i < bodies; ++i) {
    auto& crate = Engine::SceneObject::Create("crate");
    const int x = i % side;
    const int z = (i / side) % side;
    const int y = i / (side * side);
    crate.Transform().SetPosition({1.5f * static_cast<float>(x), 0.6f + 1.2f * static_cast<float>(y),
                                   1.5f * static_cast<float>(z)});
    crate.AddComponent<Engine::BoxCollider>();
    crate.AddComponent<Engine::Rigidbody>();
  }
}

void PhysicsStepSettling(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  BuildPile(static_cast<int>(state.range(0)));
  world.StepFrame(0.02);
  for (auto _ : state) world.StepFrame(0.02);
  state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(PhysicsStepSettling)->Arg(100)->Arg(300)->Arg(500)->Iterations(100)->Unit(benchmark::kMicrosecond);

void PhysicsStepAtRest(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  BuildPile(static_cast<int>(state.range(0)));
  world.StepFrames(300, 0.02);
  for (auto _ : state) world.StepFrame(0.02);
  state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(PhysicsStepAtRest)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
