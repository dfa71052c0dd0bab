#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/config_assets.h"

// The developer settings, from the packaged asset "Configs/DebugConfig": which packaged prefab is the
// debug panel. Nothing in the game opens the panel; a development build may.
struct DebugConfig {
  static constexpr std::string_view kConfigPath = "Configs/DebugConfig";

  std::string debugPanel;

  // Read on first use and kept for the process.
  static const DebugConfig& Instance();
  // The panel's prefab path in a development build when such a prefab is registered; none
  // otherwise.
  std::optional<std::string> GetDebugPanel() const;
};

ENGINE_CONFIG_FIELDS(DebugConfig, debugPanel)
