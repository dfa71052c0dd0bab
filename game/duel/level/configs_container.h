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

  // The level that follows a completed one.
  struct NextLevel {
    LevelConfig* level = nullptr;
    // The completed level's next one in the chain won over the first level not completed (the
    // level flow then lets the opponent's loaded cars go).
    bool followedChain = false;
  };
  // Saves the completed level and clears its traps; its next level wins when that is not
  // completed, else the current level of the list.
  NextLevel NextAfterCompleted(LevelConfig& completed);

 private:
  void BuildChain();

  std::vector<::Engine::Ref<LevelConfig>> configs_;
  bool built_ = false;
  bool reportedNoLoop_ = false;
};

}  // namespace Game::Level
