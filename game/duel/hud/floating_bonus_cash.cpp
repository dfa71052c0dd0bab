/*
 * Hands the label's canvas group and text to the remap after the base's references; a new
 * reference field needs its own line here.
 */
#include "game/duel/hud/floating_bonus_cash.h"

#include "engine/scene/ref_remap.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace Game::UI {

void FloatingBonusCash::RemapReferences(const ::Engine::RefRemap& remap) {
  DynamicUiElement::RemapReferences(remap);
  remap(canvasGroup);
  remap(cashText);
}

}  // namespace Game::UI
