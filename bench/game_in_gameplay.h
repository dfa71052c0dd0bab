#pragma once

// The start-up shared by the benchmarks that run the whole game in their process: one game for the
// whole program (its start-up state is process-wide, as in the executable), started headless over a
// fresh data folder and stepped until the gameplay scene is active, and a main that shuts it down
// after the benchmarks.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/game_session.h"
#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace RopeDuel::Bench {

inline constexpr const char* kGameplay = "Gameplay";

inline std::unique_ptr<GameSession>& Session() {
  static std::unique_ptr<GameSession> session;
  return session;
}

// `folderTemplate`: the data folder's mkdtemp pattern; `ready`: what else must hold once the
// gameplay scene is active.
inline GameSession& GameInGameplay(const char* folderTemplate, const std::function<bool()>& ready = {}) {
  auto& session = Session();
  if (session) return *session;
  std::string folder = folderTemplate;
  if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  Engine::AppPaths::SetDataDirectory(std::filesystem::path(folder));
  ::setenv("ROPE_DUEL_PRIVACY_POPUP_ACCEPT_AFTER_SECONDS", "0", 1);
  Engine::Console::SetEcho(false);
  session = std::make_unique<GameSession>(nullptr);
  session->Start();
  // The loading scene waits for the plug-ins' answers, which come from threads of their own.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    auto* scene = Engine::SceneManager::GetActiveScene();
    if (scene != nullptr && scene->Name() == kGameplay && (!ready || ready())) break;
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the gameplay scene never loaded");
    session->World().Loop().RunSimulatedFrame();
  }
  return *session;
}

inline int RunBenchmarksThenShutDown(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  Session().reset();
  Engine::WorkerPool::Shared().Shutdown();
  benchmark::Shutdown();
  return 0;
}

}  // namespace RopeDuel::Bench
