#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Game::Level {

class LevelConfig;

// Holds every level under it, chained in hierarchy order: each to the next, the last back to the
// first loopable level before it.
class ConfigsContainer : public ::Utils::SceneSingleton<ConfigsContainer> {
 public:
  // The chained list, built (and each level's progress loaded) on first use.
  const std::vector<::Engine::Ref<LevelConfig>>& configs();
  // The first level not completed; when all are, the loopable levels before the last are restored
  // first. A chain that cannot loop replays its last level (logged once).
  LevelConfig* GetCurrentConfig();

 private:
  void BuildChain();

  std::vector<::Engine::Ref<LevelConfig>> configs_;
  bool built_ = false;
  bool reportedNoLoop_ = false;
};

}  // namespace Game::Level
