#pragma once

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Velmora {

// The behaviour on the "LoopHost" object. Each frame it raises UpdateEvent and then drains
// ThreadUtility, so work handed over by other threads runs after that frame's update handlers.
class LoopHostComponent : public ::Engine::Behaviour {
 public:
  ::Engine::Event<> UpdateEvent;
  ::Engine::Event<> LateUpdateEvent;
  ::Engine::Event<bool> ApplicationPauseEvent;
  ::Engine::Event<bool> ApplicationFocusEvent;
  ::Engine::Event<> ApplicationQuitEvent;
  ::Engine::Event<> DisableEvent;

 protected:
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
};

}  // namespace Velmora
