#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/scene_object.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : buildIndex_(buildIndex) { SetName(std::move(name)); }

Scene::~Scene() {
  roots_.clear();
  // Children go before their parents so no object outlives the one that links to it.
  while (!objects_.empty()) objects_.pop_back();
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& owned) { return owned.get() == &object; });
  if (it == objects_.end()) return nullptr;
  auto released = std::move(*it);
  objects_.erase(it);
  std::erase(roots_, &object);
  return released;
}

}  // namespace Engine
