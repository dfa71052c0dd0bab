#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"

namespace Engine {

class Scene;
class Transform;

// An object in a scene: a name, a tag, a layer, an active flag and its components, the first of
// which is always its Transform. Scenes own their objects; hold them elsewhere through Ref.
class SceneObject : public Object {
 public:
  static constexpr std::string_view kUntagged = "Untagged";

  // Makes an object in the scene being built, else in the active scene (an empty one is made when
  // no scene is loaded yet).
  static SceneObject& Create(std::string name = "GameObject");
  // The first active object with the name in the loaded scenes, in hierarchy order.
  static SceneObject* Find(std::string_view name);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

  ~SceneObject() override;

  Engine::Transform& Transform() const;
  Scene& GetScene() const { return *scene_; }

  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }

  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Marks an object that never moves; kept as data (nothing batches on it yet).
  bool IsStatic() const { return static_; }
  void SetStatic(bool value) { static_ = value; }

  // Adds a component; on an active object its creation and enabling run inside the call.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);

  // Queries see components by any base or interface type (as dynamic_cast does).
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  // This object first, then its descendants depth-first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then its ancestors.
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;

  std::size_t ComponentCount() const { return components_.size(); }
  Component& ComponentAt(std::size_t index) const { return *components_[index]; }

  // Calls the method on every component of this object that registered it, synchronously. Returns
  // whether any did.
  bool SendMessage(std::string_view methodName, const std::string& argument = {});

  // Whether Destroy was called on this object or an ancestor and the end of the frame has not come.
  bool IsDestroyQueued() const { return destroyQueued_; }

 private:
  friend class Scene;
  friend class SceneManager;
  friend class Engine::Transform;
  friend class Component;
  friend class Lifecycle;
  friend class Instantiation;
  struct PassKey {};

 public:
  SceneObject(PassKey, std::string name, Scene& scene);

 private:
  static SceneObject& CreateIn(Scene& scene, std::string name);
  static const SceneObject* ParentOf(const SceneObject& object);
  Component& Attach(std::unique_ptr<Component> component);
  // Visits this object and its descendants depth-first (pre-order) over a snapshot of the tree.
  void CollectHierarchy(std::vector<SceneObject*>& out, bool includeInactive) const;

  template <typename T>
  static std::unique_ptr<Component> CloneAs(const Component& original) {
    return std::make_unique<T>(static_cast<const T&>(original));
  }

  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_;
  std::size_t sceneSlot_ = 0;  // where the scene keeps it
  std::string tag_{kUntagged};
  int layer_ = 0;
  bool static_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingActivation_ = false;  // made while activation is held back (scene build, Instantiate)
  bool destroying_ = false;
  bool destroyQueued_ = false;
};

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_same_v<T, Engine::Transform>, "every object has its Transform already");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  if constexpr (std::is_copy_constructible_v<T>) component->cloner_ = &SceneObject::CloneAs<T>;
  return static_cast<T&>(Attach(std::move(component)));
}

template <typename T>
T* SceneObject::GetComponent() const {
  for (const auto& component : components_) {
    if (auto* match = ComponentCast<T>(component.get())) return match;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> result;
  for (const auto& component : components_) {
    if (auto* match = ComponentCast<T>(component.get())) result.push_back(match);
  }
  return result;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<SceneObject*> objects;
  CollectHierarchy(objects, includeInactive);
  for (auto* object : objects) {
    if (auto* match = object->GetComponent<T>()) return match;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<SceneObject*> objects;
  CollectHierarchy(objects, includeInactive);
  std::vector<T*> result;
  for (auto* object : objects) {
    for (auto* match : object->GetComponents<T>()) result.push_back(match);
  }
  return result;
}

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

template <typename T>
T* SceneObject::GetComponentInParent(bool includeInactive) const {
  for (const SceneObject* object = this; object != nullptr; object = ParentOf(*object)) {
    if (!includeInactive && !object->ActiveInHierarchy()) continue;
    if (auto* match = object->GetComponent<T>()) return match;
  }
  return nullptr;
}

}  // namespace Engine

// Every object has a Transform; callers of Transform() need its definition.
#include "engine/scene/transform.h"
