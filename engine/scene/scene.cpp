#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Engine {

namespace {
// Closing the empty slots of a small scene saves nothing worth the pass.
constexpr std::size_t kMinCompact = 32;
}  // namespace

Scene::Scene(std::string name, int buildIndex) : buildIndex_(buildIndex) { SetName(std::move(name)); }

Scene::~Scene() {
  // Children go before their parents so no object outlives the one that links to it.
  while (!objects_.empty()) objects_.pop_back();
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> roots;
  roots.reserve(roots_.Size());
  roots_.ForEach([&](Transform& root) { roots.push_back(&root.GameObject()); });
  return roots;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  object->scene_ = this;
  object->sceneSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  const std::size_t slot = object.sceneSlot_;
  if (slot >= objects_.size() || objects_[slot].get() != &object) return nullptr;
  roots_.Erase(object.Transform());
  auto released = std::move(objects_[slot]);
  ++releasedSlots_;
  if (releasedSlots_ == objects_.size()) {
    objects_.clear();
    releasedSlots_ = 0;
  } else if (objects_.size() >= kMinCompact && releasedSlots_ * 2 > objects_.size()) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
    releasedSlots_ = 0;
  }
  return released;
}

}  // namespace Engine
