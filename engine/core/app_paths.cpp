/*
 * Works out where the program reads its shipped files and where it writes saved data, caches and
 * state. The three writable folders share one order: the root given to SetDataDirectory, then the
 * environment's root, then the XDG variable or its fallback below the home folder, and each
 * request makes sure that the folder exists. Shipped data has its own order, ending in a search
 * whose answer is kept. The overrides sit in one struct behind a mutex, while the generation
 * counter is atomic and can be read without that lock.
 */
#include "engine/core/app_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/console.h"

namespace Engine {

namespace {
constexpr const char* kApplicationFolder = "rope-duel";

struct Overrides {
  std::mutex mutex;
  std::optional<std::filesystem::path> dataDirectory;
  std::optional<std::filesystem::path> resourcesDirectory;
  // The default search runs once: the executable and the tree do not move while it runs.
  std::optional<std::filesystem::path> defaultResources;
};

// Allocated once and not deleted, so code that runs during static destruction can still ask for a
// folder.
Overrides& State() {
  static auto* state = new Overrides();
  return *state;
}

std::atomic<std::uint64_t> dataDirectoryGeneration{0};

// A variable set to the empty string counts as unset, so the caller's next choice applies.
std::optional<std::filesystem::path> FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path Home() {
  if (auto home = FromEnvironment("HOME")) return *home;
  return std::filesystem::temp_directory_path();
}

// XDG says relative values are invalid and must be ignored.
std::filesystem::path XdgFolder(const char* variable, const char* fallbackBelowHome) {
  // With XDG_CACHE_HOME=/var/c the result is /var/c/rope-duel; with the relative value "c" it is
  // .cache/rope-duel below the home folder.
  if (auto value = FromEnvironment(variable); value && value->is_absolute()) return *value / kApplicationFolder;
  return Home() / fallbackBelowHome / kApplicationFolder;
}

// A failure is logged, not thrown, and the path is returned all the same, so the caller may get a
// folder that does not exist.
std::filesystem::path Ensure(std::filesystem::path folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Console::Error("Could not create folder " + folder.string() + ": " + error.message());
  return folder;
}

// Saved data holds identifiers and consents: only the user may look inside. A folder an earlier run
// made with the default permissions is narrowed when it is ours.
std::filesystem::path EnsurePrivate(std::filesystem::path folder) {
  Ensure(folder);
  struct stat info {};
  // The tests run left to right and chmod comes last, so it touches just a folder that exists, is
  // ours and grants something to group or others. The new mode keeps the owner's bits as they
  // were: 0755 becomes 0700, 0550 becomes 0500.
  if (::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
      (info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(folder.c_str(), info.st_mode & S_IRWXU) != 0) {
    Console::Warning("Could not make folder " + folder.string() + " private to its user");
  }
  return folder;
}

// Returns a copy, so the mutex is free again before the callers create folders or log.
std::optional<std::filesystem::path> DataDirectory() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.dataDirectory) return state.dataDirectory;
  return FromEnvironment(AppPaths::kDataDirVariable);
}

std::filesystem::path ExecutableFolder() {
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // The empty path makes DefaultResourceCandidates leave besideExecutable empty, which
  // ChooseResources then skips.
  if (error) return {};
  return executable.parent_path();
}
}  // namespace

AppPaths::ResourceCandidates AppPaths::DefaultResourceCandidates() {
  const auto executableFolder = ExecutableFolder();
  // For an executable in /opt/game/bin, the first candidate is /opt/game/share/rope-duel.
  return {
      .besideExecutable = executableFolder.empty() ? std::filesystem::path()
                                                   : executableFolder.parent_path() / "share" / kApplicationFolder,
      .installed = std::filesystem::path(ROPE_DUEL_INSTALLED_RESOURCES_DIR),
      .sourceTree = std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "resources",
  };
}

std::filesystem::path AppPaths::ChooseResources(const ResourceCandidates& candidates) {
  for (const auto* folder : {&candidates.besideExecutable, &candidates.installed, &candidates.sourceTree}) {
    std::error_code error;
    // With an error code, a folder that cannot be examined counts as absent instead of throwing.
    if (!folder->empty() && std::filesystem::is_directory(*folder, error)) return *folder;
  }
  return candidates.besideExecutable;
}

// The override and the variable are looked at on each call, so they win even after a default was
// found. The default is filled in under the lock, so threads that arrive together share one
// search.
std::filesystem::path AppPaths::DataPath() {
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.resourcesDirectory) return *state.resourcesDirectory;
  }
  if (auto value = FromEnvironment(kResourcesDirVariable)) return *value;
  std::lock_guard lock(state.mutex);
  if (!state.defaultResources) state.defaultResources = ChooseResources(DefaultResourceCandidates());
  return *state.defaultResources;
}

std::filesystem::path AppPaths::PersistentDataPath() {
  // Below a chosen root no application folder is added: /tmp/t gives /tmp/t/data. A relative root
  // is taken as it is, unlike an XDG value.
  if (auto root = DataDirectory()) return EnsurePrivate(*root / "data");
  return EnsurePrivate(XdgFolder("XDG_DATA_HOME", ".local/share"));
}

std::filesystem::path AppPaths::TemporaryCachePath() {
  if (auto root = DataDirectory()) return Ensure(*root / "cache");
  return Ensure(XdgFolder("XDG_CACHE_HOME", ".cache"));
}

std::filesystem::path AppPaths::StatePath() {
  if (auto root = DataDirectory()) return Ensure(*root / "state");
  return Ensure(XdgFolder("XDG_STATE_HOME", ".local/state"));
}

std::filesystem::path AppPaths::StreamingAssetsPath() { return DataPath() / "StreamingAssets"; }

void AppPaths::SetDataDirectory(const std::optional<std::filesystem::path>& root) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // Setting the same root again must not advance the generation, or users of the folder would
  // reopen what has not moved.
  if (state.dataDirectory == root) return;
  state.dataDirectory = root;
  // Raised after the new root is stored and still under the lock, so whoever sees the new number
  // and then asks for a folder gets the new root.
  dataDirectoryGeneration.fetch_add(1);
}

std::uint64_t AppPaths::DataDirectoryGeneration() { return dataDirectoryGeneration.load(); }

void AppPaths::SetResourcesDirectory(const std::optional<std::filesystem::path>& root) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.resourcesDirectory = root;
}

}  // namespace Engine
