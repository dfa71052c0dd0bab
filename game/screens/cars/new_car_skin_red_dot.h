#pragma once

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"
#include "game/foundation/windows/window_listener.h"

namespace Engine {
class Image;
}

namespace Game::Screens {

// A pulsing dot under a window: a car or a skin was added since the garage's car and skin lists
// were last opened. It is decided each time its window starts showing.
class NewCarSkinRedDot : public ::Engine::Behaviour, public ::Utils::UI::IWindowListener {
 public:
  static constexpr float kPulseScale = 0.5f;
  static constexpr float kPulseDuration = 1.0f;

  // Scene values.
  ::Engine::Ref<::Engine::Image> RedDot;

  void OnInited() override {}
  void OnShow() override;
  void OnHide() override {}

 protected:
  void OnDestroy() override;

 private:
  ::Engine::Tween redDotTween_;
};

}  // namespace Game::Screens
