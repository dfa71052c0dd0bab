#pragma once

#include "engine/core/ref.h"
#include "game/duel/hud/dynamic_ui_element.h"

namespace Engine {
class Image;
class RefRemap;
class Text;
}  // namespace Engine

namespace Game::UI {

// A driver's nickname over a car, the opponent's with a flag.
class Nickname : public DynamicUiElement {
 public:
  ::Engine::Ref<::Engine::Text> text;
  ::Engine::Ref<::Engine::Image> flag;

 protected:
  void RemapReferences(const ::Engine::RefRemap& remap) override;
};

}  // namespace Game::UI
