#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace Engine {

// The application's standard folders. Saved data, caches and logs follow XDG
// ($XDG_DATA_HOME/rope-duel, $XDG_CACHE_HOME/rope-duel, $XDG_STATE_HOME/rope-duel, falling back to
// ~/.local/share, ~/.cache and ~/.local/state); a data directory given on the command line or in
// ROPE_DUEL_DATA_DIR puts all three under that folder ("data", "cache" and "state").
//
// Shipped data is the folder named by ROPE_DUEL_RESOURCES_DIR or, without it, the first that exists
// of: share/rope-duel beside the executable's folder (an installed game, or the build tree, which
// links it to the sources' resources), the install prefix's share/rope-duel, and the source tree's
// resources folder.
class AppPaths {
 public:
  static constexpr const char* kDataDirVariable = "ROPE_DUEL_DATA_DIR";
  static constexpr const char* kResourcesDirVariable = "ROPE_DUEL_RESOURCES_DIR";

  // Read-only shipped data: the packaged resources live here.
  static std::filesystem::path DataPath();
  // Saved data: the preference store, downloaded files, plug-in state. The folder is private to the
  // user (0700).
  static std::filesystem::path PersistentDataPath();
  // Files that may be dropped and fetched again.
  static std::filesystem::path TemporaryCachePath();
  // What the program keeps about its runs: the log files.
  static std::filesystem::path StatePath();
  // Files shipped as they are, read by path ("Core/config.json").
  static std::filesystem::path StreamingAssetsPath();

  // Moves saved data, caches and logs under `root` (the --data-dir option; tests use a fresh
  // temporary folder). Folders are created on first use.
  static void SetDataDirectory(const std::optional<std::filesystem::path>& root);
  // Advances each time SetDataDirectory moves the data folder, so what was opened in the old one
  // (the preference store) can tell that it has to be opened again.
  static std::uint64_t DataDirectoryGeneration();
  static void SetResourcesDirectory(const std::optional<std::filesystem::path>& root);

  // Where shipped data is looked for when nothing names it, in order.
  struct ResourceCandidates {
    std::filesystem::path besideExecutable;
    std::filesystem::path installed;
    std::filesystem::path sourceTree;
  };
  static ResourceCandidates DefaultResourceCandidates();
  // The first candidate folder that exists; the one beside the executable when none does, since
  // that is where an installed game has them.
  static std::filesystem::path ChooseResources(const ResourceCandidates& candidates);
};

}  // namespace Engine
