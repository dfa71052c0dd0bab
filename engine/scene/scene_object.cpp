/*
 * Creates scene objects, finds them by name or tag, and handles their activation, components and
 * messages. A new object gets its Transform in the constructor, is handed to its scene as a root
 * and is then reported to the Lifecycle, which is also told of later changes to its active flag or
 * components. Searches go through the shared walk over the loaded scenes.
 */
#include "engine/scene/scene_object.h"

#include "engine/core/checks.h"
#include "engine/core/console.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace Engine {

SceneObject::SceneObject(PassKey, std::string name, Scene& scene) : scene_(&scene) {
  SetName(std::move(name));
  auto transform = std::make_unique<Engine::Transform>();
  // Linked by hand instead of through Attach, which would notify the Lifecycle before the scene
  // owns the object.
  transform->owner_ = this;
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  // Components go in reverse order of addition; the Transform, added first, goes last.
  while (!components_.empty()) components_.pop_back();
}

SceneObject& SceneObject::Create(std::string name) { return CreateIn(SceneManager::CreationTarget(), std::move(name)); }

SceneObject& SceneObject::CreateIn(Scene& scene, std::string name) {
  auto owned = std::make_unique<SceneObject>(PassKey{}, std::move(name), scene);
  auto& object = *owned;
  // Adopt moves the pointer, not the object, so the reference above stays valid. Ownership and the
  // root entry are in place before the Lifecycle hears of the object.
  scene.Adopt(std::move(owned));
  scene.roots_.PushBack(object.Transform());
  World::Current().Lifecycles().NoteCreated(object);
  return object;
}

SceneObject* SceneObject::Find(std::string_view name) {
  SceneObject* found = nullptr;
  ForEachLoadedObject(false, [&](SceneObject& object) {
    if (found == nullptr && object.Name() == name) found = &object;
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  ForEachLoadedObject(false, [&](SceneObject& object) {
    if (found == nullptr && object.CompareTag(tag)) found = &object;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
  std::vector<SceneObject*> found;
  ForEachLoadedObject(false, [&](SceneObject& object) {
    if (object.CompareTag(tag)) found.push_back(&object);
  });
  return found;
}

const SceneObject* SceneObject::ParentOf(const SceneObject& object) {
  const auto* parent = object.Transform().Parent();
  return parent != nullptr ? &parent->GameObject() : nullptr;
}

// The unchecked cast relies on the Transform staying in slot 0, where the constructor puts it.
Transform& SceneObject::Transform() const { return static_cast<Engine::Transform&>(*components_.front()); }

void SceneObject::SetActive(bool active) {
  ENGINE_ASSERT_MAIN_THREAD("SetActive was called");
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  World::Current().Lifecycles().RefreshHierarchy(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  // The owner must be set before the refresh, which may run the component's creation callbacks.
  component->owner_ = this;
  auto& attached = *component;
  components_.push_back(std::move(component));
  World::Current().Lifecycles().Refresh(attached);
  return attached;
}

void SceneObject::CollectHierarchy(std::vector<SceneObject*>& out, bool includeInactive) const {
  // An inactive object ends the descent, so its whole subtree is skipped.
  if (!includeInactive && !activeInHierarchy_) return;
  out.push_back(const_cast<SceneObject*>(this));
  Transform().children_.ForEach(
      [&](Engine::Transform& child) { child.GameObject().CollectHierarchy(out, includeInactive); });
}

bool SceneObject::SendMessage(std::string_view methodName, const std::string& argument) {
  Ref<SceneObject> self(this);
  bool delivered = false;
  // By index and through a Ref: a handler may add components or destroy this object.
  for (std::size_t i = 0; self && i < components_.size(); ++i) {
    Ref<Component> component(components_[i].get());
    // DeliverMessage stands left of the || so that it runs for each component; the other way
    // round, the first receiver would silence the rest.
    CallGuarded([&] { delivered = component->DeliverMessage(methodName, argument) || delivered; }, component.Get());
  }
  return delivered;
}

}  // namespace Engine
