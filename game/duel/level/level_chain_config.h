#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/config_assets.h"

namespace Game::Level {

// The shipped level chain the gameplay scene's builder makes its level objects from: the levels in
// chain order, each a map and its fights, and the championship level.
struct LevelChainConfig {
  static constexpr std::string_view kResourcePath = "Levels/LevelChain";

  struct OpponentEntry {
    // A catalogue car's unique name.
    std::string car;
    bool isBoss = false;
  };

  struct LevelEntry {
    // The level object's name: its saved progress is keyed by it.
    std::string name;
    // The map configuration asset's resource path.
    std::string map;
    bool canBeLooped = true;
    std::vector<OpponentEntry> opponents;
  };

  struct SpecialLevelEntry {
    std::string name = "SpecialLevel";
    std::vector<std::string> specialMaps;
    // Fights of a championship; their cars are drawn from the catalogue.
    int opponentCount = 3;
  };

  std::vector<LevelEntry> levels;
  SpecialLevelEntry special;
};

ENGINE_CONFIG_FIELDS(LevelChainConfig::OpponentEntry, car, isBoss)
ENGINE_CONFIG_FIELDS(LevelChainConfig::LevelEntry, name, map, canBeLooped, opponents)
ENGINE_CONFIG_FIELDS(LevelChainConfig::SpecialLevelEntry, name, specialMaps, opponentCount)
ENGINE_CONFIG_FIELDS(LevelChainConfig, levels, special)

}  // namespace Game::Level
