#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// The one settings source of the desktop plug-ins. A key such as "remoteConfig.source" is looked up,
// first match wins, in: values set by tests, the environment variable named after it
// (ROPE_DUEL_REMOTE_CONFIG_SOURCE), and the JSON file "desktop-plugins.json" in the persistent-data
// folder ({"remoteConfig": {"source": ...}}). Every lookup reads the file again, so a change takes
// effect at the next plug-in call. Safe from any thread. docs/desktop-plugins.md lists the keys.
class DesktopSettings {
 public:
  static constexpr const char* kFileName = "desktop-plugins.json";

  // Null when no source holds the key. An environment value is read as JSON when it parses as JSON
  // (true, 2.5, "text"), otherwise as the text itself.
  static nlohmann::json Value(std::string_view key);

  // Typed reads: a value of another kind is logged once and gives the default.
  static bool Bool(std::string_view key, bool fallback);
  static double Number(std::string_view key, double fallback);
  static std::string Text(std::string_view key, std::string fallback);

  static std::string EnvironmentName(std::string_view key);
  static std::filesystem::path FilePath();

  // Test values over every other source.
  static void SetForTests(std::string key, nlohmann::json value);
  // Forgets the test values and the complaints already logged.
  static void ClearForTests();
};

}  // namespace Platform
