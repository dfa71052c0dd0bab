/*
 * Drives the refill button from the shared refill store. Showing the window resets the effect and
 * the tint, a press spends one refill, and both end in Refresh, which reads the store again for
 * the button's visibility and the count. The start of the match's ending hides the button through
 * a subscription made in OnInited.
 */
#include "game/duel/hud/boost_refil_ui.h"

#include <string>

#include "engine/particles/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/boost_refils.h"
#include "game/foundation/sounds/sounds_controller.h"

namespace Game::UI {

void BoostRefilUI::OnInited() {
  // An assigned facade wins over the scene's level; with no match to listen to, the button still
  // works but nothing hides it at the ending.
  auto* level = levelFacade ? levelFacade.Get() : Level::IDuelLevel::Instance();
  auto* versus = level != nullptr ? level->VersusManager() : nullptr;
  if (versus == nullptr) return;
  ::Engine::Ref<BoostRefilUI> self(this);
  endingStarted_ = versus->EndingStarted.Connect([self](bool) {
    auto* alive = self.Get();
    if (auto* group = alive != nullptr ? alive->content.Get() : nullptr) group->SetActive(false);
  });
}

void BoostRefilUI::OnShow() {
  // An effect left over from an earlier press must not still be on screen when the window opens
  // again.
  if (auto* effect = usedEffect.Get()) {
    effect->Stop();
    effect->Clear();
  }
  if (auto* image = boostImg.Get()) {
    image->color = Player::BoostRefils::Instance().Amount() <= 0 ? emptyColor : ::Engine::Color::White();
  }
  Refresh();
}

void BoostRefilUI::UseRefil() {
  // A refused use ends here, so the effect and sound play only for a refill that was really spent.
  if (!Player::BoostRefils::Instance().Use()) return;
  if (auto* effect = usedEffect.Get()) effect->Play();
  if (auto* sounds = SoundsController::Instance()) sounds->Play(UseSound);
  Refresh();
}

void BoostRefilUI::Refresh() {
  auto& refils = Player::BoostRefils::Instance();
  if (auto* group = content.Get()) group->SetActive(refils.CanUse());
  if (auto* label = amount.Get()) label->SetText(std::to_string(refils.Amount()));
}

}  // namespace Game::UI
