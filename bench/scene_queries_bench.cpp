// What every frame asks of the scene many times over: component queries by interface type (the UI's
// canvases, groups and clippers, contacts' listeners, game code), beside the library's dynamic_cast
// over the same components, and world poses of objects deep in a hierarchy, read while nothing moves
// and read after the root moved (the kept poses below it are dropped and taken again).
#include <benchmark/benchmark.h>

#include <type_traits>
#include <vector>

#include "engine/core/console.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

class IListener {
 public:
  virtual ~IListener() = default;
};

template <int N>
class Part : public Engine::Behaviour {};
class Listener : public Engine::Behaviour, public IListener {};

// An object with ten components (its Transform, eight parts, the listener), the interface on the last.
Engine::SceneObject& Crowded() {
  auto& object = Engine::SceneObject::Create("crowded");
  object.AddComponent<Part<0>>();
  object.AddComponent<Part<1>>();
  object.AddComponent<Part<2>>();
  object.AddComponent<Part<3>>();
  object.AddComponent<Part<4>>();
  object.AddComponent<Part<5>>();
  object.AddComponent<Part<6>>();
  object.AddComponent<Part<7>>();
  object.AddComponent<Listener>();
  return object;
}

void InterfaceQueryOurs(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  auto& object = Crowded();
  for (auto _ : state) {
    benchmark::DoNotOptimize(object.GetComponent<IListener>());
    benchmark::DoNotOptimize(object.GetComponent<Part<9>>());
  }
}
BENCHMARK(InterfaceQueryOurs)->Name("InterfaceQuery/ours");

void InterfaceQueryDynamicCast(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  Engine::World world;
  auto& object = Crowded();
  auto find = [&](auto* none) {
    using T = std::remove_pointer_t<decltype(none)>;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      if (auto* match = dynamic_cast<T*>(&object.ComponentAt(i))) return match;
    }
    return static_cast<T*>(nullptr);
  };
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(static_cast<IListener*>(nullptr)));
    benchmark::DoNotOptimize(find(static_cast<Part<9>*>(nullptr)));
  }
}
BENCHMARK(InterfaceQueryDynamicCast)->Name("InterfaceQuery/dynamic_cast");

// A chain of eight objects; the leaf's world position read `reads` times per move of the root.
void DeepPose(benchmark::State& state) {
  Engine::Console::SetEcho(false);
  const bool moving = state.range(0) != 0;
  Engine::World world;
  std::vector<Engine::Transform*> chain;
  for (int i = 0; i < 8; ++i) {
    auto& transform = Engine::SceneObject::Create("link").Transform();
    if (!chain.empty()) transform.SetParent(chain.back(), false);
    transform.SetLocalPosition({0.0f, 1.0f, 0.5f});
    chain.push_back(&transform);
  }
  float x = 0.0f;
  for (auto _ : state) {
    if (moving) chain.front()->SetLocalPosition({x += 0.001f, 0.0f, 0.0f});
    benchmark::DoNotOptimize(chain.back()->Position());
    benchmark::DoNotOptimize(chain.back()->Rotation());
  }
  state.SetLabel(moving ? "root moved before each read" : "nothing moves");
}
BENCHMARK(DeepPose)->Arg(0)->Arg(1);

}  // namespace
