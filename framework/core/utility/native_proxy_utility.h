#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace Velmora::Native {

// Named scene objects that receive callbacks from native code (a named message goes to the object
// of that name), kept under one persistent parent, "NativeProxyParent". Main thread only; the
// registry belongs to the current engine world.
class NativeProxyUtility {
 public:
  static constexpr std::string_view kNativeProxyParentName = "NativeProxyParent";

  // Made on first use: at the origin, without rotation, kept across scene loads.
  static Engine::SceneObject& NativeProxyParent();

  // The live T registered under the name; otherwise a new object of that name under the parent with
  // T and then each of `Additional`, registered, handed to the initializer (T first, then every
  // component of the object) while still inactive, and then activated.
  template <typename T, typename... Additional>
  static T& GetOrAddNativeProxy(const std::string& name, const std::function<void(T&, const std::vector<Engine::Component*>&)>& initializer = {}) {
    if (T* found = GetNativeProxy<T>(name)) return *found;
    Engine::SceneObject& object = CreateInactive(name);
    T& proxy = object.AddComponent<T>();
    (object.AddComponent<Additional>(), ...);
    Register(std::type_index(typeid(T)), name, proxy);
    if (initializer) initializer(proxy, ComponentsOf(object));
    object.SetActive(true);
    return proxy;
  }

  template <typename T>
  static T* GetNativeProxy(std::string_view name) {
    return dynamic_cast<T*>(Find(std::type_index(typeid(T)), name));
  }

  // Unregisters and destroys the object; whether one was registered.
  template <typename T>
  static bool RemoveNativeProxy(std::string_view name) {
    return Remove(std::type_index(typeid(T)), name);
  }

 private:
  static Engine::SceneObject& CreateInactive(const std::string& name);
  static std::vector<Engine::Component*> ComponentsOf(const Engine::SceneObject& object);
  static void Register(std::type_index type, const std::string& name, Engine::Component& proxy);
  static Engine::Component* Find(std::type_index type, std::string_view name);
  static bool Remove(std::type_index type, std::string_view name);
};

}  // namespace Velmora::Native
