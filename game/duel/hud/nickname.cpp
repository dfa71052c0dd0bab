/*
 * Points the text and flag of a copied label at the copy's own objects.
 */
#include "game/duel/hud/nickname.h"

#include "engine/scene/ref_remap.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Game::UI {

void Nickname::RemapReferences(const ::Engine::RefRemap& remap) {
  DynamicUiElement::RemapReferences(remap);
  remap(text);
  remap(flag);
}

}  // namespace Game::UI
