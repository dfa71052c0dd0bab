/*
 * Keeps, for the current world, a registry from component type and object name to a proxy
 * component, and builds the scene objects that carry those components. The header's templates
 * drive it: they ask Find first, and on a miss they call CreateInactive, add the components, then
 * Register, before the object is activated. Stored references are checked again at each lookup,
 * because the scene can destroy an object without telling the registry.
 */
#include "framework/core/utility/native_proxy_utility.h"

#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace Velmora::Native {

namespace {
// The proxies of one world, by component type and object name.
struct NativeProxies {
  Engine::Ref<Engine::SceneObject> parent;
  std::map<std::type_index, std::map<std::string, Engine::Ref<Engine::Component>, std::less<>>> byType;
};

NativeProxies& Proxies() { return Engine::World::Current().Extension<NativeProxies>(); }
}  // namespace

Engine::SceneObject& NativeProxyUtility::NativeProxyParent() {
  NativeProxies& proxies = Proxies();
  // A parent that is gone or already queued for destruction counts as missing, so a new one is
  // made and stored below.
  if (Engine::SceneObject* parent = proxies.parent.Get(); parent != nullptr && !parent->IsDestroyQueued()) return *parent;
  Engine::SceneObject& parent = Engine::SceneObject::Create(std::string(kNativeProxyParentName));
  parent.Transform().SetPosition(glm::vec3(0.0f));
  parent.Transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  Engine::SceneManager::DontDestroyOnLoad(parent);
  proxies.parent = &parent;
  return parent;
}

Engine::SceneObject& NativeProxyUtility::CreateInactive(const std::string& name) {
  Engine::SceneObject& parent = NativeProxyParent();
  Engine::SceneObject& object = Engine::SceneObject::Create(name);
  // Switched off before the caller adds components, so the initializer can finish its work before
  // the object is activated.
  object.SetActive(false);
  object.Transform().SetParent(&parent.Transform(), false);
  object.Transform().SetLocalPosition(glm::vec3(0.0f));
  return object;
}

std::vector<Engine::Component*> NativeProxyUtility::ComponentsOf(const Engine::SceneObject& object) {
  std::vector<Engine::Component*> components;
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) components.push_back(&object.ComponentAt(i));
  return components;
}

void NativeProxyUtility::Register(std::type_index type, const std::string& name, Engine::Component& proxy) {
  Proxies().byType[type][name] = &proxy;
}

Engine::Component* NativeProxyUtility::Find(std::type_index type, std::string_view name) {
  NativeProxies& proxies = Proxies();
  auto byName = proxies.byType.find(type);
  if (byName == proxies.byType.end()) return nullptr;
  auto entry = byName->second.find(name);
  if (entry == byName->second.end()) return nullptr;
  Engine::Component* proxy = entry->second.Get();
  // A proxy whose object was destroyed elsewhere is forgotten, and a new one can take its name.
  if (proxy == nullptr || proxy->GameObject().IsDestroyQueued()) {
    // Erasing through the iterator leaves the map of this type in place, possibly empty.
    byName->second.erase(entry);
    return nullptr;
  }
  return proxy;
}

bool NativeProxyUtility::Remove(std::type_index type, std::string_view name) {
  Engine::Component* proxy = Find(type, name);
  if (proxy == nullptr) return false;
  // Find accepts a string_view because of std::less<>, while erasing by key needs a std::string.
  // The entry goes before the object does, so the name is free at once.
  Proxies().byType[type].erase(std::string(name));
  Engine::Destroy(proxy->GameObject());
  return true;
}

}  // namespace Velmora::Native
