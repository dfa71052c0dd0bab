#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/scene/behaviour.h"

namespace Utils {

// Turns animation events placed on clips into events other components can listen to.
class AnimatorEventReceiver : public Engine::Behaviour {
 public:
  Engine::Event<const std::string&> OnAnimStartEvent;
  Engine::Event<const std::string&> OnAnimEndEvent;

  void AnimStartEvent(const std::string& animationName) { OnAnimStartEvent.Raise(animationName); }
  void AnimEndEvent(const std::string& animationName) { OnAnimEndEvent.Raise(animationName); }

 protected:
  // Clip events reach components by method name.
  void Awake() override {
    RegisterMessage("AnimStartEvent", [this](const std::string& name) { AnimStartEvent(name); });
    RegisterMessage("AnimEndEvent", [this](const std::string& name) { AnimEndEvent(name); });
  }
};

}  // namespace Utils
