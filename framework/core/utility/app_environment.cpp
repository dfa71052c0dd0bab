/*
 * Keeps one copy of the engine's folder paths and the batch flag behind a mutex and hands out
 * copies of its fields. The getters go through Get, which fills the copy when it is absent, while
 * CacheRuntimeValues replaces it. Both first make sure that the reset for the end of the run is
 * registered.
 */
#include "framework/core/utility/app_environment.h"

#include <mutex>
#include <optional>

#include "engine/core/app_paths.h"
#include "engine/core/run_state.h"

namespace Velmora::Runtime {

namespace {
struct Values {
  std::string dataPath, persistentDataPath, temporaryCachePath, streamingAssetsPath;
  bool isBatchMode = false;
};
std::mutex mutex;
std::optional<Values> cached;

Values Read(bool isBatchMode) {
  return {::Engine::AppPaths::DataPath().string(), ::Engine::AppPaths::PersistentDataPath().string(),
          ::Engine::AppPaths::TemporaryCachePath().string(), ::Engine::AppPaths::StreamingAssetsPath().string(),
          isBatchMode};
}

// The next run copies its own folders.
void ForgottenWithTheRun() {
  // A function-local static is initialised once even when threads race here, so the reset is
  // registered a single time.
  [[maybe_unused]] static const bool added = (::Engine::RunState::Add("Velmora.Runtime.AppEnvironment", [] {
                                                std::lock_guard lock(mutex);
                                                cached.reset();
                                              }),
                                              true);
}

Values Get() {
  ForgottenWithTheRun();
  std::lock_guard lock(mutex);
  // A first read without CacheRuntimeValues records batch mode as false.
  if (!cached) cached = Read(false);
  return *cached;
}
}  // namespace

void AppEnvironment::CacheRuntimeValues(bool isBatchMode) {
  ForgottenWithTheRun();
  // The engine is asked before the lock is taken, so the mutex is held just for the swap.
  Values values = Read(isBatchMode);
  std::lock_guard lock(mutex);
  cached = std::move(values);
}

std::string AppEnvironment::DataPath() { return Get().dataPath; }
std::string AppEnvironment::PersistentDataPath() { return Get().persistentDataPath; }
std::string AppEnvironment::TemporaryCachePath() { return Get().temporaryCachePath; }
std::string AppEnvironment::StreamingAssetsPath() { return Get().streamingAssetsPath; }
bool AppEnvironment::IsBatchMode() { return Get().isBatchMode; }

}  // namespace Velmora::Runtime
