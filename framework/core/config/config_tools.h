#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/config/config.h"

namespace Velmora {

// Loads the framework configuration shipped with the game, re-applies the last permanent remote
// patch, and applies new patches with a counter-patch that lets the next patch undo this one.
// Main thread only.
class ConfigTools {
 public:
  static constexpr const char* kConfigResource = "Core/config";
  static constexpr const char* kStreamingConfigFile = "Core/config.json";
  static constexpr const char* kLastPatchFile = "lastPatch.json";
  static constexpr const char* kLastCounterPatchFile = "lastCounterPatch.json";
  static constexpr const char* kPatchedConfigHashKey = "Core_PatchedConfigHash";
  static constexpr const char* kLastPatchIdKey = "Core_LastPatchId";

  static constexpr const char* kConfigNotFound = "Local config not found";
  static constexpr const char* kCorruptedConfig = "Corrupted config file. Check config.json.";
  static constexpr const char* kCorruptedSavedPatch = "Saved configuration patch is corrupted; it was discarded. Details:\n";
  static constexpr const char* kIdenticalPatch = "New patch is identical to currently applied one";
  static constexpr const char* kInvalidPatch = "Unable to apply patch. Invalid json format. Details in exception:\n";
  static constexpr const char* kMissingCounterPatch =
      "Can't load last patch's counter-patch. To prevent data corruption, merge won't happen!";
  static constexpr const char* kSaveFailed = "Could not save patch on the disk because of I/O Exception";
  // Followed by the file's path.
  static constexpr const char* kUnreadableSavedFile = "Saved configuration patch file could not be read; it was skipped: ";
  static constexpr const char* kEmptySavedFile = "Saved configuration patch file is empty; it was skipped: ";
  static constexpr const char* kDamagedSavedFile = "Saved configuration patch file is damaged; it was skipped: ";

  // The cached configuration, loaded first when forced or when none is cached.
  static std::shared_ptr<Config> LoadConfig(bool forceReload = false);
  // Builds a configuration from JSON text and merges the saved permanent patch into it. Malformed
  // text is logged and the exception reaches the caller.
  static std::shared_ptr<Config> LoadConfig(std::string_view text);
  static std::shared_ptr<Config> LoadConfig(const char* text) { return LoadConfig(std::string_view(text)); }
  static void ResetConfigCache();

  // The shipped text, or with the flag the streaming-assets file when it is readable. Null when
  // there is none. Reading the shipped text records whether it matches the built-in digest.
  static std::optional<std::string> LoadConfigText(bool useStreamingAssets = false);

  static std::string GetChecksum(std::string_view text);
  static std::optional<std::string> GetConfigHash();
  static bool IsHashValid();

  // Merges a patch into Core's configuration; a permanent one is saved and re-applied at every
  // load until the shipped configuration changes.
  static void ApplyPatch(std::string_view patchText, bool permanent);
  static void ApplyPatch(Config& target, std::string_view patchText, bool permanent);

  // The counter-patch: for every key the patch touches, its value before any patch, taken from
  // `first` when it has the key, else from `second`; "null" where neither has it.
  static PropertyTreePtr ThreeWayMerge(const PropertyTree& patch, const PropertyTree* first, const PropertyTree* second);
};

}  // namespace Velmora
