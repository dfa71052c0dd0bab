// The rope's per-frame cost: a headless world stepped at 1/60 s whose rope lays its bones between
// two hooks that move every frame, beside the same world without a rope. "allocs" counts the
// heap allocations of one frame (the rope rebuilds its sag profile in place, so it should add none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/console.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/content/rope_content.h"
#include "game/duel/rope/bone_rope.h"
#include "tests/game/duel/duel_test_level.h"

namespace {

std::atomic<long long> allocations{0};

constexpr double kFrame = 1.0 / 60.0;

// Pulls the two hooks apart and together again, as the cars do during a fight.
class HookSwing final : public Engine::Behaviour {
 public:
  Engine::Transform* start = nullptr;
  Engine::Transform* end = nullptr;
  float phase = 0.0f;

 protected:
  void Update() override {
    phase += 0.05f;
    const float stretch = 15.0f + 5.0f * static_cast<float>(phase - static_cast<int>(phase));
    start->SetPosition({0.3f, 1.0f, 5.0f});
    end->SetPosition({-0.3f, 1.0f, 5.0f - stretch});
  }
};

struct RopeWorld {
  Engine::World world;
  Game::Rope::BoneRope* rope = nullptr;

  explicit RopeWorld(int bones) {
    Engine::Console::SetEcho(false);
    Engine::SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();
    auto& swing = Engine::SceneObject::Create("Cars").AddComponent<HookSwing>();
    swing.start = &Engine::SceneObject::Create("Player Hook").Transform();
    swing.end = &Engine::SceneObject::Create("Opponent Hook").Transform();
    if (bones == 0) return;
    auto& match = Engine::SceneObject::Create("Match");
    auto& ropeObject = Engine::SceneObject::Create("Rope");
    ropeObject.Transform().SetParent(&match.Transform());
    for (int i = 0; i < bones; ++i) {
      Engine::SceneObject::Create("Bone" + std::to_string(i)).Transform().SetParent(&ropeObject.Transform());
    }
    auto& capsule = ropeObject.AddComponent<Engine::CapsuleCollider>();
    capsule.SetIsTrigger(true);
    rope = &ropeObject.AddComponent<Game::Rope::BoneRope>();
    rope->capsuleCollider = &capsule;
    rope->resolution = bones - 1;
    rope->lineStart = swing.start;
    rope->lineEnd = swing.end;
    rope->curvePercent = 2.0f;
    rope->SetEnabled(true);
    rope->Show();
    world.StepFrames(30, kFrame);
  }
};

void Frames(benchmark::State& state) {
  const int bones = static_cast<int>(state.range(0));
  RopeWorld scene(bones);
  long long allocated = 0;
  for (auto _ : state) {
    const long long before = allocations.load(std::memory_order_relaxed);
    scene.world.StepFrame(kFrame);
    allocated += allocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["bones"] = bones;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}
// 0: the same world without a rope; 16: the shipped rope (resolution 15); then longer chains.
BENCHMARK(Frames)->Arg(0)->Arg(Game::Content::kRopeBones)->Arg(31)->Arg(61)->Unit(benchmark::kMicrosecond);

}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
