#include "framework/core/config/config_tools.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/md5.h"
#include "engine/core/run_state.h"
#include "engine/resources/resources.h"
#include "engine/storage/prefs.h"
#include "framework/core/config/config_digest.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/serialization/json/json_property.h"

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
  // The next run loads and checks the configuration again.
  [[maybe_unused]] static const bool forgottenWithTheRun = (Engine::RunState::Add("Velmora.ConfigTools", [] {
                                                              State() = ToolsState{};
                                                            }),
                                                            true);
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

// A saved patch file's text; an unreadable or empty one is skipped with a line saying which.
std::optional<std::string> ReadSavedFile(const char* name) {
  const fs::path path = PersistentFile(name);
  std::optional<std::string> text = ReadFile(path);
  if (!text) {
    Log::Warning(std::string(ConfigTools::kUnreadableSavedFile) + path.string());
    return std::nullopt;
  }
  if (text->empty()) {
    Log::Warning(std::string(ConfigTools::kEmptySavedFile) + path.string());
    return std::nullopt;
  }
  return text;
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

// Puts back what a counter-patch recorded, whatever the key holds now: a recorded value replaces a
// sub-tree a patch made there, a recorded sub-tree comes back where a patch removed it, and "null"
// removes what a patch added.
void Revert(PropertyTree& tree, const PropertyTree& counter) {
  for (const auto& [key, recorded] : counter.PropertyTrees()) {
    if (PropertyTreePtr mine = OwnTree(&tree, key)) {
      Revert(*mine, *recorded);
      continue;
    }
    tree.RemoveProperty(key);
    auto restored = std::make_shared<PropertyTree>();
    restored->SetSequentialLayout(recorded->HasSequentialLayout());
    restored->Update(*recorded);
    tree.AddPropertyTree(key, std::move(restored));
  }
  for (const auto& [key, recorded] : counter.Properties()) {
    PropertyPtr mine = OwnProperty(&tree, key);
    if (mine && !IsNull(*recorded)) {
      // In place, so the key keeps its position.
      auto* json = dynamic_cast<Serialization::Json::JsonProperty*>(mine.get());
      auto* recordedJson = dynamic_cast<const Serialization::Json::JsonProperty*>(recorded.get());
      if (json != nullptr && recordedJson != nullptr) {
        json->SetObjectType(recordedJson->ObjectType());
        json->SetEnquoteValue(recordedJson->EnquoteValue());
      }
      mine->Update(recorded->Value());
      continue;
    }
    tree.RemovePropertyTree(key);
    tree.RemoveProperty(key);
    if (!IsNull(*recorded)) tree.AddProperty(key, CopyProperty(*recorded));
  }
}

bool SameLeaf(const PropertyTree::Entry& a, const PropertyTree::Entry& b) {
  return a.Text() == b.Text() && a.Kind() == b.Kind() && a.EnquoteValue() == b.EnquoteValue() && a.IsJson() == b.IsJson();
}

PropertyPtr LeafCopy(const PropertyTree::Entry& entry) {
  if (!entry.IsJson()) return std::make_shared<TextProperty>(std::string(entry.Text()));
  auto copy = std::make_shared<Serialization::Json::JsonProperty>(std::string(entry.Text()), entry.Kind());
  copy->SetEnquoteValue(entry.EnquoteValue());
  return copy;
}

// A sub-tree of the running configuration that must go before a value can take its key.
struct Replaced {
  PropertyTree* parent;
  std::string key;
};

// The patch that turns `from` into `to`: "null" for what `to` lacks, the changed values, and the
// new entries. Where a value takes the place of a sub-tree, the sub-tree is listed in `replaced`,
// since a merge keeps a sub-tree under any value but "null".
PropertyTreePtr Difference(PropertyTree& from, const PropertyTree& to, std::vector<Replaced>& replaced) {
  auto patch = std::make_shared<PropertyTree>();
  patch->SetSequentialLayout(to.HasSequentialLayout());
  for (std::size_t i = 0; i < from.EntryCount(); ++i) {
    const PropertyTree::KeyText key = from.EntryAt(i).Key();
    if (!to.FindEntry(key)) {
      patch->AddProperty(key.ToString(), std::make_shared<Serialization::Json::JsonProperty>(
                                             std::string(PropertyTree::kNullValue), Serialization::Json::JsonObjectType::Null));
    }
  }
  for (std::size_t i = 0; i < to.EntryCount(); ++i) {
    const PropertyTree::Entry wanted = to.EntryAt(i);
    const std::string key = wanted.Key().ToString();
    const std::optional<PropertyTree::Entry> present = from.FindEntry(key);
    if (wanted.IsTree()) {
      if (present && present->IsTree()) {
        PropertyTreePtr inner = Difference(*present->Tree(), *wanted.Tree(), replaced);
        if (inner->EntryCount() > 0) patch->AddPropertyTree(key, std::move(inner));
      } else {
        patch->AddPropertyTree(key, wanted.Tree()->DeepCopy());
      }
      continue;
    }
    if (present && !present->IsTree() && SameLeaf(*present, wanted)) continue;
    if (present && present->IsTree()) replaced.push_back({&from, key});
    patch->AddProperty(key, LeafCopy(wanted));
  }
  return patch;
}

// A patch text must end where its outermost object or array closes: a text cut short in transfer
// still reads (the reader is lenient) and would quietly undo the patch in force.
std::optional<std::string> CutShort(std::string_view text, std::size_t end) {
  if (text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos) return std::nullopt;
  if (end < text.size() && (text[end] == '}' || text[end] == ']')) return std::nullopt;
  return "The patch text ends before its closing bracket or quote (" + std::to_string(text.size()) + " characters).";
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
  std::optional<std::string> saved = ReadSavedFile(kLastPatchFile);
  if (!saved) return config;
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
    std::size_t end = 0;
    patch = Serialization::Json::JsonParser::ParseJsonToPropertyTree(patchText, 0, end);
    if (auto problem = CutShort(patchText, end)) {
      Log::Error(std::string(kInvalidPatch) + *problem);
      return;
    }
  } catch (const std::exception& error) {
    Log::Error(std::string(kInvalidPatch) + error.what());
    return;
  }

  if (SavedPatchInForce()) {
    std::optional<std::string> counterText = ReadSavedFile(kLastCounterPatchFile);
    PropertyTreePtr oldCounter;
    if (counterText) {
      try {
        oldCounter = Json::GetPropertyTreeFromJson(*counterText);
      } catch (const std::exception& error) {
        Log::Warning(std::string(kDamagedSavedFile) + PersistentFile(kLastCounterPatchFile).string() + "\n" + error.what());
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
    // What a restart will load: the configuration before any patch, with the new patch merged. It
    // reaches the running configuration as one merge, so listeners see only what really changed;
    // keys of the old patch that the new one leaves out go back to their values before any patch.
    PropertyTreePtr wanted = target.DeepCopy();
    Revert(*wanted, *oldCounter);
    wanted->Update(*patch);
    std::vector<Replaced> replaced;
    PropertyTreePtr change = Difference(target, *wanted, replaced);
    for (const Replaced& entry : replaced) {
      const bool disabled = entry.parent->EventsDisabled();
      entry.parent->SetEventsDisabled(true);
      entry.parent->RemovePropertyTree(entry.key);
      entry.parent->SetEventsDisabled(disabled);
    }
    target.Update(*change);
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
    // A value recorded here (by a previous counter-patch, or the configuration's own value that the
    // sub-tree is about to replace) is what the key held before any patch, "null" for nothing.
    if (PropertyPtr recorded = OwnProperty(first, key)) {
      counter->AddProperty(key, CopyProperty(*recorded));
      continue;
    }
    PropertyTreePtr firstTree = OwnTree(first, key);
    PropertyTreePtr secondTree = OwnTree(second, key);
    if (!firstTree && !secondTree) {
      if (PropertyPtr current = OwnProperty(second, key)) counter->AddProperty(key, CopyProperty(*current));
      else counter->AddProperty(key, std::string(PropertyTree::kNullValue));
      continue;
    }
    counter->AddPropertyTree(key, ThreeWayMerge(*tree, firstTree.get(), secondTree.get()));
  }
  for (const auto& [key, property] : patch.Properties()) {
    if (PropertyPtr recorded = OwnProperty(first, key)) {
      counter->AddProperty(key, CopyProperty(*recorded));
      continue;
    }
    PropertyTreePtr firstTree = OwnTree(first, key);
    PropertyTreePtr secondTree = OwnTree(second, key);
    if (firstTree || secondTree) {
      // The merge refuses a value over a sub-tree, so only "null", which removes it, has anything
      // to undo: the whole sub-tree as it was before any patch.
      if (!IsNull(*property)) continue;
      auto before = secondTree ? secondTree->DeepCopy() : std::make_shared<PropertyTree>();
      if (firstTree) {
        if (!secondTree) before->SetSequentialLayout(firstTree->HasSequentialLayout());
        Revert(*before, *firstTree);
      }
      counter->AddPropertyTree(key, std::move(before));
    } else if (PropertyPtr current = OwnProperty(second, key)) {
      counter->AddProperty(key, CopyProperty(*current));
    } else {
      counter->AddProperty(key, std::string(PropertyTree::kNullValue));
    }
  }
  return counter;
}

}  // namespace Velmora
