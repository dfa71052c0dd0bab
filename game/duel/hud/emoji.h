#pragma once

#include "engine/core/ref.h"
#include "game/duel/hud/dynamic_ui_element.h"

namespace Engine {
class RefRemap;
class Text;
}  // namespace Engine

namespace Game::UI {

// An emoji floating over a car.
class Emoji : public DynamicUiElement {
 public:
  ::Engine::Ref<::Engine::Text> text;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::UI
