/*
 * Raises onClick for a left click or a direct Press, provided the button is active, enabled and
 * interactable.
 */
#include "engine/ui/button.h"

namespace Engine {

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  Press();
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
}

}  // namespace Engine
