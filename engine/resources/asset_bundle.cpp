/*
 * Reads bundle files on a worker thread and keeps the finished bundles in a map by name. Parse
 * turns a file into plain data without touching that map; the result is then posted to the main
 * thread, where the name is checked and the bundle registered. The map and each bundle's loaded_
 * flag change together, so IsLoaded agrees with what FindLoaded returns.
 */
#include "engine/resources/asset_bundle.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/core/run_state.h"
#include "engine/core/worker_pool.h"

namespace Engine {

namespace {

constexpr float kReadProgress = 0.5f;

std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>>& Loaded() {
  // The map and the registration of UnloadAll are both made on first use and only once; the comma
  // expression merely gives Add a static initialiser to run in.
  static std::map<std::string, std::shared_ptr<AssetBundle>, std::less<>> loaded;
  // Bundles are loaded for a run; the next one loads its own.
  [[maybe_unused]] static const bool added = (RunState::Add("Engine.AssetBundles", &AssetBundle::UnloadAll), true);
  return loaded;
}

struct Parsed {
  std::string name;
  std::map<std::string, std::string, std::less<>> assets;
};

// On failure error holds the end of a sentence, such as "cannot be read", which the load's log
// line puts after the file name.
std::optional<Parsed> Parse(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Bundles are downloaded: the manifest is outside input, and a field of another kind must not
  // throw on the worker thread.
  std::string problem;
  auto document = ParseBoundedJson(text.str(), problem);
  if (!document) {
    error = "is not an asset bundle (" + problem + ")";
    return std::nullopt;
  }
  nlohmann::json& manifest = *document;
  // Each check guards the next: contains() comes before [], which would insert a missing key, and
  // is_string() before get(), which throws on another kind. A manifest with "format": 1 therefore
  // stops at is_string().
  if (!manifest.is_object() || !manifest.contains("format") || !manifest["format"].is_string() ||
      manifest["format"].get<std::string>() != AssetBundle::kFormat || !manifest.contains("name") ||
      !manifest["name"].is_string() || manifest["name"].get<std::string>().empty()) {
    error = "is not an asset bundle";
    return std::nullopt;
  }
  Parsed parsed{manifest["name"].get<std::string>(), {}};
  // A manifest without assets gives a valid, empty bundle, but a single value that is not a string
  // rejects the whole file.
  if (manifest.contains("assets")) {
    if (!manifest["assets"].is_object()) {
      error = "has damaged assets";
      return std::nullopt;
    }
    for (const auto& [key, value] : manifest["assets"].items()) {
      if (!value.is_string()) {
        error = "has damaged assets";
        return std::nullopt;
      }
      parsed.assets.emplace(key, value.get<std::string>());
    }
  }
  return parsed;
}

}  // namespace

std::vector<std::string> AssetBundle::AssetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, text] : assets_) names.push_back(name);
  return names;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view asset) const {
  auto it = assets_.find(asset);
  if (it == assets_.end()) return std::nullopt;
  return it->second;
}

void AssetBundle::Unload() {
  if (!loaded_) return;
  loaded_ = false;
  auto it = Loaded().find(name_);
  // The erase may release the last reference to this very object, so it must stay the final step.
  // Callers still holding the bundle can go on reading its assets.
  if (it != Loaded().end() && it->second.get() == this) Loaded().erase(it);
}

std::shared_ptr<AssetBundle> AssetBundle::FindLoaded(std::string_view name) {
  auto it = Loaded().find(name);
  return it == Loaded().end() ? nullptr : it->second;
}

void AssetBundle::UnloadAll() {
  auto loaded = std::move(Loaded());
  // A moved-from map is valid but not guaranteed empty, hence the explicit clear.
  Loaded().clear();
  for (auto& [name, bundle] : loaded) bundle->loaded_ = false;
}

std::shared_ptr<AssetBundleLoad> AssetBundle::LoadFromFileAsync(std::filesystem::path file) {
  auto load = std::make_shared<AssetBundleLoad>();
  auto finish = [load, file](std::optional<Parsed> parsed, std::string error) {
    // Set before the checks, so a failed load also reads as done, with a null Bundle().
    load->done_ = true;
    load->progress_ = 1.0f;
    if (!parsed) {
      Console::Error("Asset bundle '" + file.string() + "' " + error + ".");
      return;
    }
    // Checked here and not while parsing, since two loads of one name can be under way together;
    // the first to finish wins and the other logs an error.
    if (FindLoaded(parsed->name)) {
      Console::Error("Asset bundle '" + parsed->name + "' is loaded already.");
      return;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->name_ = std::move(parsed->name);
    bundle->assets_ = std::move(parsed->assets);
    bundle->loaded_ = true;
    // Keyed by the bundle's own name, because parsed->name has been moved from by now.
    Loaded()[bundle->name_] = bundle;
    load->bundle_ = std::move(bundle);
  };
  bool posted = WorkerPool::Shared().Post([load, file, finish] {
    std::string error;
    std::optional<Parsed> parsed = Parse(file, error);
    PostToMainThread([load, finish, parsed = std::move(parsed), error]() mutable {
      load->progress_ = kReadProgress;
      finish(std::move(parsed), std::move(error));
    });
  });
  // When the pool refuses the job, finish runs right here and the caller receives a load that is
  // already done.
  if (!posted) finish(std::nullopt, "cannot be read now");
  return load;
}

}  // namespace Engine
