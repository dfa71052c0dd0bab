#pragma once

#include "engine/core/console.h"
#include "engine/scene/scene_object.h"

namespace Engine {

// Delivers an event to the handlers of type T on an object. Each handler call is guarded: an
// exception is logged and the other handlers still run.
namespace ExecuteEvents {

template <typename T>
bool CanHandle(const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return false;
  for (auto* handler : object.GetComponents<T>()) {
    auto* component = dynamic_cast<Component*>(handler);
    if (component != nullptr && component->IsActiveAndEnabled()) return true;
  }
  return false;
}

// Calls f(handler) on every active, enabled handler of type T on the object; whether there was one.
template <typename T, typename F>
bool Execute(SceneObject* object, F&& f) {
  if (object == nullptr || !object->ActiveInHierarchy()) return false;
  bool handled = false;
  for (auto* handler : object->GetComponents<T>()) {
    auto* component = dynamic_cast<Component*>(handler);
    if (component == nullptr || !component->IsActiveAndEnabled()) continue;
    handled = true;
    CallGuarded([&] { f(*handler); }, component);
  }
  return handled;
}

// The object itself or its nearest ancestor that has a handler of type T.
template <typename T>
SceneObject* GetEventHandler(SceneObject* object) {
  for (auto* current = object; current != nullptr;) {
    if (CanHandle<T>(*current)) return current;
    auto* parent = current->Transform().Parent();
    current = parent == nullptr ? nullptr : &parent->GameObject();
  }
  return nullptr;
}

// Delivers to the first object up the hierarchy that handles T; that object, or null.
template <typename T, typename F>
SceneObject* ExecuteHierarchy(SceneObject* object, F&& f) {
  auto* target = GetEventHandler<T>(object);
  if (target != nullptr) Execute<T>(target, std::forward<F>(f));
  return target;
}

}  // namespace ExecuteEvents

}  // namespace Engine
