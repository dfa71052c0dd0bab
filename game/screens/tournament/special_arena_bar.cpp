#include "game/screens/tournament/special_arena_bar.h"

#include "engine/ui/image.h"

namespace Game::Screens {

void SpecialArenaBar::Awake() {
  // One place per image the scene gave.
  if (!trophyImages.empty()) progress.trophies.assign(trophyImages.size(), StarItem{});
}

// The saved count is read once the profile's store is in place, after every creation step.
void SpecialArenaBar::Start() { progress.Refresh(); }

void SpecialArenaBar::Refresh() {
  for (std::size_t i = 0; i < trophyImages.size(); ++i) {
    auto* image = trophyImages[i].Get();
    if (image == nullptr) continue;
    const bool achieved = i < progress.trophies.size() && progress.trophies[i].showsCompleted;
    image->color = achieved ? achievedColor : pendingColor;
  }
  if (auto* arena = arenaImage.Get()) arena->color = progress.ArenaCompleted() ? achievedColor : pendingColor;
}

}  // namespace Game::Screens
