#include "engine/scene/event_system.h"

#include "engine/scene/ref_remap.h"
#include "engine/scene/standalone_input_module.h"

namespace Engine {

namespace {
Ref<EventSystem> current;
}  // namespace

EventSystem* EventSystem::Current() { return current.Get(); }

void EventSystem::OnEnable() { current = this; }

void EventSystem::OnDisable() {
  if (current.Get() == this) current.Reset();
}

void StandaloneInputModule::Awake() {
  if (input_) return;
  auto* input = GetComponent<BaseInput>();
  input_ = input != nullptr ? input : &GameObject().AddComponent<BaseInput>();
}

void StandaloneInputModule::RemapReferences(const RefRemap& remap) { remap(input_); }

}  // namespace Engine
