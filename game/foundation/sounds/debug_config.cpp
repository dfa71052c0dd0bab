/*
 * Loads the developer settings once and hands out the debug panel's path only if it can be used.
 */
#include "game/foundation/sounds/debug_config.h"

#include "engine/core/console.h"
#include "engine/scene/application.h"
#include "engine/scene/prefabs.h"

const DebugConfig& DebugConfig::Instance() {
  static const DebugConfig instance = Engine::ConfigAssets::Load<DebugConfig>(kConfigPath);
  return instance;
}

std::optional<std::string> DebugConfig::GetDebugPanel() const {
  if (!Engine::Application::IsDevelopmentBuild() || debugPanel.empty()) return std::nullopt;
  // Checked last, so release builds and an empty setting return nothing without a warning.
  if (!Engine::Prefabs::Contains(debugPanel)) {
    Engine::Console::Warning("DebugConfig: no debug panel is registered as \"" + debugPanel + "\"");
    return std::nullopt;
  }
  return debugPanel;
}
