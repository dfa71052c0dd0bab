#include "framework/core/config/config_tools.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/app_paths.h"
#include "engine/core/md5.h"
#include "engine/resources/resources.h"
#include "engine/storage/prefs.h"
#include "framework/core/config/config_digest.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json.h"

namespace Velmora {

namespace fs = std::filesystem;
using Serialization::Json::Json;

namespace {

struct ToolsState {
  std::shared_ptr<Config> cache;
  bool isHashValid = false;
};

ToolsState& State() {
  static ToolsState state;
  return state;
}

fs::path PersistentFile(const char* name) { return Engine::AppPaths::PersistentDataPath() / name; }

bool FileExists(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

// Written beside the target and renamed over it, so a crash mid-write never leaves half a file.
bool WriteTemporary(const fs::path& target, std::string_view text) {
  fs::path temporary = target;
  temporary += ".tmp";
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  return !out.fail();
}

bool CommitTemporary(const fs::path& target) {
  fs::path temporary = target;
  temporary += ".tmp";
  std::error_code error;
  fs::rename(temporary, target, error);
  return !error;
}

void DiscardTemporary(const fs::path& target) {
  fs::path temporary = target;
  temporary += ".tmp";
  std::error_code ignored;
  fs::remove(temporary, ignored);
}

bool BuiltInDigestEquals(std::string_view value) {
  auto digest = BuiltInConfigDigest();
  return digest && *digest == value;
}

bool SavedPatchInForce() {
  return FileExists(PersistentFile(ConfigTools::kLastPatchFile)) &&
         BuiltInDigestEquals(Engine::Prefs::GetString(ConfigTools::kPatchedConfigHashKey));
}

void ClearSavedPatch() {
  Engine::Prefs::SetString(ConfigTools::kPatchedConfigHashKey, "");
  Engine::Prefs::SetString(ConfigTools::kLastPatchIdKey, "");
  std::error_code ignored;
  fs::remove(PersistentFile(ConfigTools::kLastPatchFile), ignored);
  fs::remove(PersistentFile(ConfigTools::kLastCounterPatchFile), ignored);
}

// Both files first; the keys that make them count only once both are in place.
bool SavePatch(const PropertyTree& counterPatch, std::string_view patchText, const std::string& id) {
  const fs::path counterFile = PersistentFile(ConfigTools::kLastCounterPatchFile);
  const fs::path patchFile = PersistentFile(ConfigTools::kLastPatchFile);
  std::error_code error;
  fs::create_directories(counterFile.parent_path(), error);
  if (!WriteTemporary(counterFile, Json::GetJsonFromPropertyTree(counterPatch)) || !WriteTemporary(patchFile, patchText) ||
      !CommitTemporary(counterFile) || !CommitTemporary(patchFile)) {
    DiscardTemporary(counterFile);
    DiscardTemporary(patchFile);
    return false;
  }
  Engine::Prefs::SetString(ConfigTools::kLastPatchIdKey, id);
  Engine::Prefs::SetString(ConfigTools::kPatchedConfigHashKey, std::string(BuiltInConfigDigest().value_or("")));
  return true;
}

bool IsNull(const TextProperty& property) { return property.Value() == PropertyTree::kNullValue; }

// Lays `patch` over `base` with "null" kept as a value, so the result is one patch that does what
// applying `base` and then `patch` would do, removals included.
void Overlay(PropertyTree& base, const PropertyTree& patch) {
  for (const auto& [key, tree] : patch.PropertyTrees()) {
    if (PropertyTreePtr mine = base.GetPropertyTree(key); mine && base.PropertyTrees().Contains(key)) {
      Overlay(*mine, *tree);
      continue;
    }
    base.RemoveProperty(key);
    base.AddPropertyTree(key, tree->DeepCopy());
  }
  for (const auto& [key, property] : patch.Properties()) {
    base.RemovePropertyTree(key);
    base.RemoveProperty(key);
    base.AddProperty(key, CopyProperty(*property));
  }
}

PropertyTreePtr OwnTree(const PropertyTree* tree, const std::string& key) {
  if (tree == nullptr) return nullptr;
  const PropertyTreePtr* own = tree->PropertyTrees().Find(key);
  return own ? *own : nullptr;
}

PropertyPtr OwnProperty(const PropertyTree* tree, const std::string& key) {
  if (tree == nullptr) return nullptr;
  const PropertyPtr* own = tree->Properties().Find(key);
  return own ? *own : nullptr;
}

}  // namespace

std::shared_ptr<Config> ConfigTools::LoadConfig(bool forceReload) {
  ToolsState& state = State();
  if (state.cache && !forceReload) return state.cache;
  std::optional<std::string> text = LoadConfigText();
  // Without a shipped text every node reads its code defaults.
  state.cache = text ? LoadConfig(*text) : std::make_shared<Config>();
  return state.cache;
}

std::shared_ptr<Config> ConfigTools::LoadConfig(std::string_view text) {
  std::shared_ptr<Config> config;
  try {
    config = std::make_shared<Config>(*Json::GetPropertyTreeFromJson(text));
  } catch (const std::exception&) {
    Log::Error(kCorruptedConfig);
    throw;
  }
  if (!FileExists(PersistentFile(kLastPatchFile))) return config;
  if (!BuiltInDigestEquals(Engine::Prefs::GetString(kPatchedConfigHashKey))) {
    // The shipped configuration changed since the patch was saved; the patch was made for the old one.
    ClearSavedPatch();
    return config;
  }
  std::optional<std::string> saved = ReadFile(PersistentFile(kLastPatchFile));
  if (!saved || saved->empty()) return config;
  try {
    PropertyTreePtr patch = Json::GetPropertyTreeFromJson(*saved);
    config->Update(*patch);
  } catch (const std::exception& error) {
    Log::Error(std::string(kCorruptedSavedPatch) + error.what());
    ClearSavedPatch();
  }
  return config;
}

void ConfigTools::ResetConfigCache() { State().cache.reset(); }

std::optional<std::string> ConfigTools::LoadConfigText(bool useStreamingAssets) {
  if (useStreamingAssets) {
    if (auto text = ReadFile(Engine::AppPaths::StreamingAssetsPath() / kStreamingConfigFile)) return text;
  }
  std::optional<std::string> text = Engine::Resources::LoadText(kConfigResource);
  if (!text || text->empty()) {
    Log::Warning(kConfigNotFound);
    return std::nullopt;
  }
  State().isHashValid = BuiltInDigestEquals(GetChecksum(*text));
  return text;
}

std::string ConfigTools::GetChecksum(std::string_view text) { return Engine::Md5Hex(text); }

std::optional<std::string> ConfigTools::GetConfigHash() {
  auto digest = BuiltInConfigDigest();
  return digest ? std::optional<std::string>(std::string(*digest)) : std::nullopt;
}

bool ConfigTools::IsHashValid() { return State().isHashValid; }

void ConfigTools::ApplyPatch(std::string_view patchText, bool permanent) {
  std::shared_ptr<Config> config = Core::Config();
  if (!config) {
    Exceptions::Throw(ArgumentException("Core has no configuration to patch", "Core.Config"));
    return;
  }
  ApplyPatch(*config, patchText, permanent);
}

void ConfigTools::ApplyPatch(Config& target, std::string_view patchText, bool permanent) {
  const std::string id = GetChecksum(patchText);
  const std::string lastId = Engine::Prefs::GetString(kLastPatchIdKey);
  if (!lastId.empty() && lastId == id && FileExists(PersistentFile(kLastPatchFile))) {
    Log::Info(kIdenticalPatch);
    return;
  }
  PropertyTreePtr patch;
  try {
    patch = Json::GetPropertyTreeFromJson(patchText);
  } catch (const std::exception& error) {
    Log::Error(std::string(kInvalidPatch) + error.what());
    return;
  }

  if (SavedPatchInForce()) {
    std::optional<std::string> counterText = ReadFile(PersistentFile(kLastCounterPatchFile));
    PropertyTreePtr oldCounter;
    if (counterText && !counterText->empty()) {
      try {
        oldCounter = Json::GetPropertyTreeFromJson(*counterText);
      } catch (const std::exception&) {
        oldCounter = nullptr;
      }
    }
    if (!oldCounter) {
      Log::Error(kMissingCounterPatch);
      return;
    }
    if (permanent) {
      PropertyTreePtr counter = ThreeWayMerge(*patch, oldCounter.get(), &target);
      if (!SavePatch(*counter, patchText, id)) Log::Error(kSaveFailed);
    }
    // Keys of the old patch that the new one leaves out go back to their values before any patch.
    Overlay(*oldCounter, *patch);
    target.Update(*oldCounter);
    return;
  }

  if (permanent) {
    PropertyTreePtr counter = ThreeWayMerge(*patch, &target, &target);
    if (!SavePatch(*counter, patchText, id)) Log::Error(kSaveFailed);
  }
  target.Update(*patch);
}

PropertyTreePtr ConfigTools::ThreeWayMerge(const PropertyTree& patch, const PropertyTree* first, const PropertyTree* second) {
  auto counter = std::make_shared<PropertyTree>();
  counter->SetSequentialLayout(patch.HasSequentialLayout());
  for (const auto& [key, tree] : patch.PropertyTrees()) {
    // A previous counter-patch that holds "null" here says the sub-tree did not exist before any
    // patch, even though the configuration holds it now.
    if (PropertyPtr recorded = OwnProperty(first, key); recorded && IsNull(*recorded)) {
      counter->AddProperty(key, CopyProperty(*recorded));
      continue;
    }
    PropertyTreePtr firstTree = OwnTree(first, key);
    PropertyTreePtr secondTree = OwnTree(second, key);
    if (!firstTree && !secondTree) {
      counter->AddProperty(key, std::string(PropertyTree::kNullValue));
      continue;
    }
    counter->AddPropertyTree(key, ThreeWayMerge(*tree, firstTree.get(), secondTree.get()));
  }
  for (const auto& [key, property] : patch.Properties()) {
    if (PropertyPtr recorded = OwnProperty(first, key)) {
      counter->AddProperty(key, CopyProperty(*recorded));
    } else if (OwnTree(second, key) && !IsNull(*property)) {
      // The merge refuses a value over a sub-tree, so there is nothing to undo.
      continue;
    } else if (PropertyPtr current = OwnProperty(second, key)) {
      counter->AddProperty(key, CopyProperty(*current));
    } else {
      counter->AddProperty(key, std::string(PropertyTree::kNullValue));
    }
  }
  return counter;
}

}  // namespace Velmora
