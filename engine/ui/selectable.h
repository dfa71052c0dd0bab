/*
 * Declares the common base for controls that show their interaction state as a colour, together
 * with the set of colours used. Callbacks feed private flags, CurrentSelectionState reduces them
 * to one state, and DoStateTransition presents it. Derived controls that override a callback or
 * lifecycle method need to call the base version too, or the flags and the tint stop following the
 * pointer.
 */
#pragma once

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/event_handlers.h"

namespace Engine {

class Graphic;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5f};
  // Multiplies whichever state colour is chosen, before the fade starts.
  float colorMultiplier = 1.0f;
  // Replaced by zero when a transition is instant.
  float fadeDuration = 0.1f;
};

// A control that reacts to the pointer: it tracks whether it is hovered, pressed or selected, and
// tints its target graphic for the state. Interactable only while its own flag is set and every
// canvas group above it allows interaction.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  // Reports this control's own flag alone; IsInteractable also asks the canvas groups, so it can
  // be false while this is true.
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  bool IsInteractable() const;
  SelectionState CurrentSelectionState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  Selectable() = default;
  // Protected, so copies are made only through derived classes. The copy is memberwise and
  // includes the state flags as well as the settings.
  Selectable(const Selectable& other) = default;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void RemapReferences(const RefRemap& remap) override;
  // Override point for presenting a state in another way; the base version does nothing unless the
  // transition is ColorTint.
  virtual void DoStateTransition(SelectionState state, bool instant);
  bool IsPointerDown() const { return isPointerDown_; }

 private:
  void EvaluateAndTransition(bool instant);

  bool interactable_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  // The state last evaluated while active, which Update compares with the current one.
  SelectionState shownState_ = SelectionState::Normal;
};

}  // namespace Engine
