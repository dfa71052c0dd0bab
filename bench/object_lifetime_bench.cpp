// Making and destroying scene objects, as maps, traps and car pieces load and unload: the cost per
// object must not grow with the number of objects (30,000 about ten times 3,000). Each object has
// one behaviour, is created, enabled and started, then destroyed at the end of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/console.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace {

class Piece : public Engine::Behaviour {
 public:
  int ticks = 0;

 protected:
  void Update() override { ++ticks; }
};

enum class Layout { Roots, Children };

void CreateAndDestroy(benchmark::State& state, Layout layout, bool shuffled) {
  Engine::Console::SetEcho(false);
  const auto count = static_cast<std::size_t>(state.range(0));
  Engine::World world;
  Engine::Transform* parent = layout == Layout::Children ? &Engine::SceneObject::Create("chunk").Transform() : nullptr;
  std::vector<Engine::SceneObject*> objects;
  objects.reserve(count);
  std::mt19937 random(3);
  for (auto _ : state) {
    objects.clear();
    for (std::size_t i = 0; i < count; ++i) {
      auto& object = Engine::SceneObject::Create("piece");
      if (parent != nullptr) object.Transform().SetParent(parent, false);
      object.AddComponent<Piece>();
      objects.push_back(&object);
    }
    world.StepFrame(0.01);  // started and updated once
    if (shuffled) std::shuffle(objects.begin(), objects.end(), random);
    // Singly, as pieces break off: each Destroy is its own queue entry and unlinks on its own.
    for (auto* object : objects) Engine::Destroy(*object);
    world.StepFrame(0.01);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
  state.SetComplexityN(state.range(0));
}

void BM_CreateAndDestroyRoots(benchmark::State& state) { CreateAndDestroy(state, Layout::Roots, false); }
void BM_CreateAndDestroyRootsShuffled(benchmark::State& state) { CreateAndDestroy(state, Layout::Roots, true); }
void BM_CreateAndDestroyChildrenShuffled(benchmark::State& state) { CreateAndDestroy(state, Layout::Children, true); }

BENCHMARK(BM_CreateAndDestroyRoots)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CreateAndDestroyRootsShuffled)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_CreateAndDestroyChildrenShuffled)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

// Beside ours: plain heap records of about an object's size (an object, its transform and one
// behaviour), made, visited once and freed in the same shuffled order. What this costs at 30,000
// against 3,000 is the memory's share of the shuffled figures above: freed in random order, the
// next round's records are scattered, and every visit misses the cache.
struct PlainPart {
  std::array<std::byte, 200> data{};
  int ticks = 0;
};
struct PlainRecord {
  std::unique_ptr<PlainPart> object = std::make_unique<PlainPart>();
  std::unique_ptr<PlainPart> transform = std::make_unique<PlainPart>();
  std::unique_ptr<PlainPart> behaviour = std::make_unique<PlainPart>();
};

void BM_PlainHeapRecordsShuffled(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::unique_ptr<PlainRecord>> records;
  records.reserve(count);
  std::mt19937 random(3);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i) records.push_back(std::make_unique<PlainRecord>());
    for (auto& record : records) ++record->behaviour->ticks;
    std::shuffle(records.begin(), records.end(), random);
    records.clear();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlainHeapRecordsShuffled)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
