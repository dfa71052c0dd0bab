/*
 * Keeps the upgrade panel hidden in the first session until the level's restored event, then shows
 * it and drops the connection, so later restores change nothing.
 */
#include "game/screens/main_menu/upgrades_content.h"

#include "engine/ui/canvas_group.h"
#include "game/duel/level/duel_level.h"
#include "game/foundation/startup/bootstrap.h"

namespace Game::Screens {

void UpgradesContent::Awake() {
  if (!canvasGroup) canvasGroup = GetComponent<::Engine::CanvasGroup>();
  if (Bootstrap::SessionCount() > 1) return;
  SetVisible(false);
  if (auto* level = ::Game::Level::IDuelLevel::Instance()) {
    restored_ = level->RestoredEvent().Connect([this] {
      SetVisible(true);
      restored_ = {};
    });
  }
}

void UpgradesContent::SetVisible(bool visible) {
  if (auto* group = canvasGroup.Get()) {
    // Alpha alone would leave an invisible panel catching touches, so all three change together.
    group->alpha = visible ? 1.0f : 0.0f;
    group->interactable = visible;
    group->blocksRaycasts = visible;
  }
}

}  // namespace Game::Screens
