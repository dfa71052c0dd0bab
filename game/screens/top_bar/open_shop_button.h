#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Game::Screens {

// Opens the shop from wherever it is placed; does nothing while the scene has no shop.
class OpenShopButton : public ::Engine::Behaviour {
 public:
  void OpenShow();

 protected:
  void Awake() override;

 private:
  ::Engine::Connection clicked_;
};

}  // namespace Game::Screens
