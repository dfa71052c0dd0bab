#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

// Raises onClick when clicked while interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // What a click does, for code and keyboard submits.
  void Press();
};

}  // namespace Engine
