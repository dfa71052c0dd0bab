#include "engine/storage/prefs.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/core/app_paths.h"
#include "engine/core/run_state.h"
#include "engine/storage/preference_store.h"

namespace Engine {

namespace {

// Callers hold a share of the store for the length of one call, so Reset on another thread never
// closes a database under a running call.
struct Shared {
  std::mutex mutex;
  std::shared_ptr<PreferenceStore> store;
  // The data folder's generation the default file was opened in; none for a file given to Open,
  // which stays until Reset.
  std::optional<std::uint64_t> dataFolder;
  // Serialises opening, so one file is never opened (or moved aside) twice at once. Recursive
  // because opening may log, and a log listener on this thread may use the store.
  std::recursive_mutex openMutex;
};

Shared& State() {
  // Never destroyed: worker threads may still log or read while the process exits.
  static auto* state = new Shared();
  return *state;
}

// The store in use; none when a store opened in the data folder was left behind by a move of it.
std::shared_ptr<PreferenceStore> Installed() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.dataFolder && *state.dataFolder != AppPaths::DataDirectoryGeneration()) return nullptr;
  return state.store;
}

void CloseAtExit();

// Callers hold openMutex.
std::shared_ptr<PreferenceStore> Install(std::shared_ptr<PreferenceStore> store, std::optional<std::uint64_t> dataFolder) {
  auto& state = State();
  if (store) {
    // The state itself outlives the process, so the store is closed here: closing folds the
    // write-ahead log into the main file, which then holds every value on its own. The end of a run
    // closes it too, so the next run opens its own data folder's file.
    static std::once_flag registered;
    std::call_once(registered, [] {
      std::atexit(CloseAtExit);
      RunState::Add("Engine.Prefs", &Prefs::Reset);
    });
  }
  // Declared before the lock, so a replaced store closes after the lock is released.
  std::shared_ptr<PreferenceStore> previous;
  std::lock_guard lock(state.mutex);
  previous = std::exchange(state.store, std::move(store));
  state.dataFolder = dataFolder;
  return state.store;
}

void CloseAtExit() {
  auto& state = State();
  std::lock_guard openLock(state.openMutex);
  Install(nullptr, std::nullopt);
}

std::shared_ptr<PreferenceStore> Current() {
  if (auto store = Installed()) return store;
  auto& state = State();
  std::lock_guard openLock(state.openMutex);
  if (auto store = Installed()) return store;
  // Read before the folder: a move between the two reads is seen at the next call.
  const std::uint64_t dataFolder = AppPaths::DataDirectoryGeneration();
  auto file = AppPaths::PersistentDataPath() / PreferenceStore::kDefaultFileName;
  return Install(std::make_shared<PreferenceStore>(file), dataFolder);
}

}  // namespace

void Prefs::SetString(std::string_view key, std::string_view value) { Current()->SetString(key, value); }
void Prefs::SetInt(std::string_view key, int32_t value) { Current()->SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Current()->SetFloat(key, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Current()->GetString(key, defaultValue);
}
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) { return Current()->GetInt(key, defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Current()->GetFloat(key, defaultValue); }

bool Prefs::HasKey(std::string_view key) { return Current()->HasKey(key); }
std::optional<PreferenceKind> Prefs::KindOf(std::string_view key) { return Current()->KindOf(key); }
void Prefs::DeleteKey(std::string_view key) { Current()->DeleteKey(key); }
void Prefs::DeleteAll() { Current()->DeleteAll(); }
bool Prefs::Save() { return Current()->Save(); }

void Prefs::Open(const std::filesystem::path& file) {
  auto& state = State();
  std::lock_guard openLock(state.openMutex);
  // The old store serves until the new one is ready, so a log listener that uses the store while the
  // new file is opened never lands in a third, default one.
  auto store = std::make_shared<PreferenceStore>(file);
  Install(std::move(store), std::nullopt);
}

void Prefs::Reset() {
  auto& state = State();
  std::lock_guard openLock(state.openMutex);
  Install(nullptr, std::nullopt);
}

std::filesystem::path Prefs::File() { return Current()->File(); }

}  // namespace Engine
