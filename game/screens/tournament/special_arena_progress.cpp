/*
 * Tracks how many trophies have been won toward the championship and turns that count into lit
 * places. The count is loaded on first use and cached, and each set writes it straight to the user
 * data. Refresh derives the places and the arena flag from it, and NewTrophyReceived saves,
 * refreshes and then tests the goal.
 */
#include "game/screens/tournament/special_arena_progress.h"

#include <algorithm>

#include "engine/core/console.h"
#include "game/foundation/data/user_data_manager.h"

namespace Game::Screens {

std::int32_t SpecialArenaUnlockProgress::TrophiesAchieved() {
  if (!trophiesAchieved_) {
    std::int32_t saved = UserDataManager::Instance().LoadInt(kSavedKey, 0);
    if (saved < 0) {
      ::Engine::Console::Warning("SpecialArenaUnlockProgress: a saved trophy count below 0 reads as 0");
      saved = 0;
    }
    trophiesAchieved_ = saved;
  }
  return *trophiesAchieved_;
}

void SpecialArenaUnlockProgress::SetTrophiesAchieved(std::int32_t value) {
  trophiesAchieved_ = value;
  UserDataManager::Instance().Save(kSavedKey, value);
}

std::size_t SpecialArenaUnlockProgress::CurrentTrophy() {
  if (trophies.empty()) trophies.resize(1);
  // The index stops at the last place: with three places, a count of 3 gives 2.
  return std::min(static_cast<std::size_t>(TrophiesAchieved()), GoalCount() - 1);
}

void SpecialArenaUnlockProgress::Refresh() {
  if (trophies.empty()) trophies.resize(1);
  const std::size_t achieved = static_cast<std::size_t>(TrophiesAchieved());
  for (std::size_t i = 0; i < trophies.size(); ++i) {
    trophies[i].enabled = true;
    trophies[i].showsCompleted = i < achieved;
  }
  arenaCompleted_ = achieved >= GoalCount();
}

bool SpecialArenaUnlockProgress::NewTrophyReceived() {
  SetTrophiesAchieved(TrophiesAchieved() + 1);
  Refresh();
  if (static_cast<std::size_t>(TrophiesAchieved()) < GoalCount()) return false;
  if (startChampionships) startChampionships();
  // No Refresh follows, so the full bar stays lit while the saved count is already 0.
  SetTrophiesAchieved(0);
  if (addGems) addGems(1);
  return true;
}

}  // namespace Game::Screens
