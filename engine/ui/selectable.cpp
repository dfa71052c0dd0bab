/*
 * Pointer and selection callbacks each change one flag, then have the visible state worked out
 * again from all the flags together. That state picks a colour, which the target graphic fades to.
 * Update repeats the check for changes that arrive without a callback, and enabling or disabling
 * applies the colour at once instead of fading.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/event_system.h"
#include "engine/scene/ref_remap.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // Only the press is dropped; hover and selection stay recorded, so they show again once the
  // control is switched back on.
  if (!interactable) {
    // A control switched off while held must not complete a press later.
    isPointerDown_ = false;
  }
  EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GameObject()); }

// The order of the tests is the priority when several flags are set: a control that is selected,
// hovered and held shows Pressed, and after release it shows Selected, not Highlighted.
Selectable::SelectionState Selectable::CurrentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  if (IsInteractable()) {
    if (auto* events = EventSystem::Current()) events->SetSelectedObject(&GameObject());
  }
  isPointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  EvaluateAndTransition(false);
}

void Selectable::Awake() {
  // A graphic assigned beforehand is kept; the lookup on this object is only the fallback.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateAndTransition(true); }

// Forgets hover, press and selection so that none of them carries over to the next enable. The
// transition is called directly, so the reset to the normal colour does not depend on the active
// check in EvaluateAndTransition.
void Selectable::OnDisable() {
  isPointerDown_ = false;
  isPointerInside_ = false;
  hasSelection_ = false;
  DoStateTransition(SelectionState::Normal, true);
}

// Canvas groups above may change at any time; a state change they cause shows on the next frame.
void Selectable::Update() {
  // Acting only on a difference keeps an unchanged state from starting a new fade on each frame.
  if (CurrentSelectionState() != shownState_) EvaluateAndTransition(false);
}

void Selectable::RemapReferences(const RefRemap& remap) { remap(targetGraphic); }

void Selectable::EvaluateAndTransition(bool instant) {
  // While inactive, the flags may still change but nothing is shown; OnEnable evaluates them
  // again.
  if (!IsActiveAndEnabled()) return;
  shownState_ = CurrentSelectionState();
  DoStateTransition(shownState_, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  auto* graphic = targetGraphic.Get();
  if (graphic == nullptr) return;
  Color tint = colors.normalColor;
  switch (state) {
    case SelectionState::Normal: tint = colors.normalColor; break;
    case SelectionState::Highlighted: tint = colors.highlightedColor; break;
    case SelectionState::Pressed: tint = colors.pressedColor; break;
    case SelectionState::Selected: tint = colors.selectedColor; break;
    case SelectionState::Disabled: tint = colors.disabledColor; break;
  }
  graphic->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

}  // namespace Engine
