#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/config_assets.h"

namespace Game::Trap {

// One trap kind a map chunk may draw: where its object is packaged. The asset's own name (the last
// part of its resource path) identifies the kind in the chunks' memory of recent traps.
struct TrapLoadSetting {
  std::string path;

  // Not in the file: the asset's name.
  std::string name;

  // A missing or malformed asset is logged and reads as the code defaults.
  static std::shared_ptr<TrapLoadSetting> Load(std::string_view resourcePath);
};

ENGINE_CONFIG_FIELDS(TrapLoadSetting, path)

}  // namespace Game::Trap
