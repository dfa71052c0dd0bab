/*
 * Looks up the input components of its object in Start and switches them together. SetEventSystem
 * works through those references, so before Start has run it finds no event system and returns
 * without raising the event. The input module and the base input are optional.
 */
#include "game/foundation/startup/event_system_controller.h"

#include "engine/scene/base_input.h"
#include "engine/scene/event_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/standalone_input_module.h"
#include "game/foundation/singletons/scene_instance.h"

namespace {
// The recorded controller, kept by the world.
const Utils::SceneInstance<EventSystemController> instance;
}  // namespace

EventSystemController* EventSystemController::Instance() { return instance.Get(); }

void EventSystemController::Awake() { instance.Set(this); }

void EventSystemController::Start() {
  eventSystem = GameObject().GetComponent<Engine::EventSystem>();
  inputModule = GameObject().GetComponent<Engine::StandaloneInputModule>();
  baseInput = GameObject().GetComponent<Engine::BaseInput>();
}

void EventSystemController::SetEventSystem(bool state) {
  Engine::EventSystem* system = eventSystem.Get();
  if (system == nullptr) return;
  system->SetEnabled(state);
  if (auto* module = inputModule.Get()) module->SetEnabled(state);
  if (auto* input = baseInput.Get()) input->SetEnabled(state);
  // Raised after the components have switched, so handlers see the new state. It is raised on a
  // repeated state as well.
  EventSystemStateChanged.Raise(state);
}
