#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class BaseInput;
class EventSystem;
class StandaloneInputModule;
}  // namespace Engine

// Switches the user interface's input on and off as a whole: the event system, its input module and
// the module's base input on the same object.
class EventSystemController : public Engine::Behaviour {
 public:
  // The recorded instance, else the first one in the loaded scenes; may be null.
  static EventSystemController* Instance();

  // Does nothing without an event system on the object.
  void SetEventSystem(bool state);

  Engine::Event<bool> EventSystemStateChanged;

 protected:
  void Awake() override;
  void Start() override;

 private:

  Engine::Ref<Engine::EventSystem> eventSystem;
  Engine::Ref<Engine::StandaloneInputModule> inputModule;
  Engine::Ref<Engine::BaseInput> baseInput;
};
