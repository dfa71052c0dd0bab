#pragma once

#include <filesystem>
#include <optional>

namespace Engine {

// The application's standard folders. Saved data and caches follow XDG
// ($XDG_DATA_HOME/rope-duel, $XDG_CACHE_HOME/rope-duel, falling back to ~/.local/share and ~/.cache);
// a data directory given on the command line or in ROPE_DUEL_DATA_DIR puts both under that folder
// ("data" and "cache"). Shipped data is the resources/ folder beside the executable's build, or the
// folder named by ROPE_DUEL_RESOURCES_DIR.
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
  // Files shipped as they are, read by path ("Core/config.json").
  static std::filesystem::path StreamingAssetsPath();

  // Moves saved data and caches under `root` (the --data-dir option; tests use a fresh temporary
  // folder). Folders are created on first use.
  static void SetDataDirectory(const std::optional<std::filesystem::path>& root);
  static void SetResourcesDirectory(const std::optional<std::filesystem::path>& root);
};

}  // namespace Engine
