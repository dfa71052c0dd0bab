#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/preference_store.h"

namespace Engine {

// The process-wide preference store the game and the framework use. It opens on first use at
// PreferenceStore::kDefaultFileName in AppPaths::PersistentDataPath(), or at the file given to Open.
// A store opened in the data folder follows it: after AppPaths::SetDataDirectory the next use opens
// the new folder's file. Safe to use from any thread; see PreferenceStore for what each call does.
// The store is closed when the run ends (RunState) and when the process exits normally (a use after
// that, by a thread still running, opens it again).
class Prefs {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);

  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);

  static bool HasKey(std::string_view key);
  // The kind the value under the key was stored with; none when absent (see PreferenceStore).
  static std::optional<PreferenceKind> KindOf(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();

  // Uses the database at file from now on, opening it at once.
  static void Open(const std::filesystem::path& file);
  // Closes the store; the next use opens the default file in the persistent-data folder as it is
  // then, as a new process would.
  static void Reset();
  // The database file in use, opening the store when it is not open yet.
  static std::filesystem::path File();
};

}  // namespace Engine
