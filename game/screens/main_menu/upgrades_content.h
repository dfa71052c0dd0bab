#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class CanvasGroup;
}

namespace Game::Screens {

// The upgrade panel: invisible and untouchable during the first run after installation until the
// level is restored for the first time.
class UpgradesContent : public ::Engine::Behaviour {
 public:
  ::Engine::Ref<::Engine::CanvasGroup> canvasGroup;

 protected:
  void Awake() override;

 private:
  void SetVisible(bool visible);

  ::Engine::Connection restored_;
};

}  // namespace Game::Screens
