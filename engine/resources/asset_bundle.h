#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetBundleLoad;

// A packed set of named assets in one file, loaded whole and kept in memory until unloaded. The
// file is a JSON manifest (docs/asset-bundles.md): {"format": "rope-duel-bundle/1", "name": ...,
// "assets": {name: text}}. At most one bundle of a name is loaded at a time. Main thread only.
class AssetBundle {
 public:
  static constexpr std::string_view kFormat = "rope-duel-bundle/1";

  const std::string& Name() const { return name_; }
  std::vector<std::string> AssetNames() const;
  std::optional<std::string> LoadText(std::string_view asset) const;
  bool IsLoaded() const { return loaded_; }
  // Forgets it: the name may be loaded again.
  void Unload();

  static std::shared_ptr<AssetBundle> FindLoaded(std::string_view name);
  // Reads and checks the file on a worker thread; the load finishes on the main thread with the
  // bundle, or without one (error log) when the file is missing, damaged or its name is loaded.
  static std::shared_ptr<AssetBundleLoad> LoadFromFileAsync(std::filesystem::path file);
  static void UnloadAll();

 private:
  friend class AssetBundleLoad;
  std::string name_;
  std::map<std::string, std::string, std::less<>> assets_;
  bool loaded_ = false;
};

class AssetBundleLoad {
 public:
  bool IsDone() const { return done_; }
  float Progress() const { return progress_; }
  const std::shared_ptr<AssetBundle>& Bundle() const { return bundle_; }

 private:
  friend class AssetBundle;
  bool done_ = false;
  float progress_ = 0.0f;
  std::shared_ptr<AssetBundle> bundle_;
};

}  // namespace Engine
