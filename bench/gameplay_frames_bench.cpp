// Frames of the gameplay scene, headless and unpaced: the whole game as the executable runs it
// (framework services, desktop plug-ins, the gameplay scene's objects), 600 frames per iteration
// of 1/60 s each. "x_real_time" is game seconds run per wall-clock second: how many times faster
// than real time a headless run goes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "app/game_session.h"
#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {

constexpr int kFrames = 600;
constexpr const char* kGameplay = "Gameplay";

std::unique_ptr<RopeDuel::GameSession>& Session() {
  static std::unique_ptr<RopeDuel::GameSession> session;
  return session;
}

// One game for the whole program: its start-up state is process-wide, as in the executable.
RopeDuel::GameSession& GameInGameplay() {
  auto& session = Session();
  if (session) return *session;
  char folder[] = "/tmp/rope-duel-bench-XXXXXX";
  if (::mkdtemp(folder) == nullptr) throw std::runtime_error("mkdtemp failed");
  Engine::AppPaths::SetDataDirectory(std::filesystem::path(folder));
  ::setenv("ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS", "0", 1);
  Engine::Console::SetEcho(false);
  session = std::make_unique<RopeDuel::GameSession>(nullptr);
  session->Start();
  // The loading scene waits for the plug-ins' answers, which come from threads of their own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    auto* scene = Engine::SceneManager::GetActiveScene();
    if (scene != nullptr && scene->Name() == kGameplay) break;
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the gameplay scene never loaded");
    session->World().Loop().RunSimulatedFrame();
  }
  return *session;
}

void GameplayFramesUnpaced(benchmark::State& state) {
  auto& loop = GameInGameplay().World().Loop();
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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Session().reset();
  Engine::WorkerPool::Shared().Shutdown();
  benchmark::Shutdown();
  return 0;
}
