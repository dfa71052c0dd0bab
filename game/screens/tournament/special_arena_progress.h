#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "game/screens/tournament/level_stars.h"

namespace Game::Screens {

// The ladder's bar of trophy places leading to the championship. Every topped ladder lands one
// trophy; the trophy that fills the last place starts the championship, pays one gem and sets the
// saved count back to 0 in the same step, so a restart never shows a full bar.
class SpecialArenaUnlockProgress {
 public:
  static constexpr std::string_view kSavedKey = "SpecialArenaUnlockProgress";

  // The places; the goal is every place (at least one is kept).
  std::vector<StarItem> trophies{StarItem{}};
  // What reaching the goal does: the championship put next in the chain, one gem paid (the scene
  // wires the championship level and the player's profile; empty ones do nothing).
  std::function<void()> startChampionships;
  std::function<void(std::int32_t)> addGems;

  // Saved; read once and cached. A saved value below 0 reads as 0.
  std::int32_t TrophiesAchieved();
  void SetTrophiesAchieved(std::int32_t value);

  // The place the next trophy flies to.
  std::size_t CurrentTrophy();
  void Refresh();
  // Whether this trophy reached the goal.
  bool NewTrophyReceived();
  // The arena picture shows its unlocked state (until the next Refresh).
  bool ArenaCompleted() const { return arenaCompleted_; }

 private:
  std::size_t GoalCount() const { return trophies.empty() ? 1 : trophies.size(); }

  std::optional<std::int32_t> trophiesAchieved_;
  bool arenaCompleted_ = false;
};

}  // namespace Game::Screens
