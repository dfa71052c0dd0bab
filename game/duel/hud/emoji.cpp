/*
 * Hands the emoji's own text reference to the remap after the base class has handled its
 * references.
 */
#include "game/duel/hud/emoji.h"

#include "engine/scene/ref_remap.h"
#include "engine/ui/text.h"

namespace Game::UI {

void Emoji::RemapReferences(const ::Engine::RefRemap& remap) {
  DynamicUiElement::RemapReferences(remap);
  remap(text);
}

}  // namespace Game::UI
