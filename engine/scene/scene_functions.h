#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"
#include "engine/scene/scene_object.h"

namespace Engine {

// Queues the object (with its children) or the component for destruction at the end of the frame.
// Until then it is still there and still called; Refs read as empty afterwards.
void Destroy(Object& object);
void Destroy(const Ref<Object>& object);

// Copies the object with its children and all their components (their data through CloneComponent),
// points the copies' Refs into the original tree at the copies, and creates the copy (Awake,
// OnEnable) inside the call when it is active. The copy's root is named after the original with
// "(Clone)" appended; without a parent it becomes a root of the scene objects are created in, with the
// original's world pose; under a parent it keeps the original's local pose.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, glm::vec3 position, glm::quat rotation,
                         Transform* parent = nullptr);
// Copies the component's whole object and returns the copy's matching component.
template <typename T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent = nullptr);

// Calls f for every object of the loaded scenes in hierarchy order; inactive ones only when asked.
void ForEachLoadedObject(bool includeInactive, const std::function<void(SceneObject&)>& f);

// The first component of type T (any base or interface) on an active object of the loaded scenes, in
// hierarchy order; inactive objects too when asked.
template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Delivers a named message to the first active object of that name, on the main thread: callable
// from any thread, it goes through PostToMainThread. A missing object or method is logged as a
// warning.
void SendMessage(std::string objectName, std::string methodName, std::string argument);

namespace detail {
// The copy of the component inside a copy of its object; an Engine::Exception when the component
// cannot be cloned.
Component& InstantiateComponent(const Component& original, Transform* parent);
}  // namespace detail

template <typename T>
  requires std::is_base_of_v<Component, T>
T& Instantiate(const T& original, Transform* parent) {
  return dynamic_cast<T&>(detail::InstantiateComponent(original, parent));
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  ForEachLoadedObject(includeInactive, [&](SceneObject& object) {
    if (found == nullptr) found = object.GetComponent<T>();
  });
  return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  ForEachLoadedObject(includeInactive, [&](SceneObject& object) {
    for (auto* component : object.GetComponents<T>()) found.push_back(component);
  });
  return found;
}

}  // namespace Engine
