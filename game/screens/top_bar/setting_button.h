#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Image;
struct Sprite;
}  // namespace Engine

namespace Game::Screens {

// One switch of the settings list: shows its on or off picture.
class SettingButton : public ::Engine::Behaviour {
 public:
  std::shared_ptr<const ::Engine::Sprite> onIcon;
  std::shared_ptr<const ::Engine::Sprite> offIcon;
  ::Engine::Ref<::Engine::Image> iconImage;

  // The animate flag is kept for the scene bindings; the switch never animates.
  void Toggle(bool value, bool animate = false);
};

}  // namespace Game::Screens
