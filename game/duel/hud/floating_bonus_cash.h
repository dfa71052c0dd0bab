#pragma once

#include "engine/core/ref.h"
#include "game/duel/hud/dynamic_ui_element.h"

namespace Engine {
class CanvasGroup;
class RefRemap;
class Text;
}  // namespace Engine

namespace Game::UI {

// The cash label that rises from an obstacle the player's car hit for the first time.
class FloatingBonusCash : public DynamicUiElement {
 public:
  ::Engine::Ref<::Engine::CanvasGroup> canvasGroup;
  ::Engine::Ref<::Engine::Text> cashText;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::UI
