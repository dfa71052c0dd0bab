#pragma once

#include <vector>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"

namespace Utils {

class NodeUtils {
 public:
  static constexpr const char* kIgnoreDeepLayerChangeTag = "IngoreDeepLayerChange";

  // Like NodeExtensions::SetLayerRecursively, but a node tagged kIgnoreDeepLayerChangeTag and its
  // whole subtree keep their layers.
  static void SetLayerRecursively(Engine::SceneObject& node, int layer);
  // Direct children by world z, nearest first in sibling order.
  static void SortByZPosition(Engine::Transform& node);

  // The first loaded scene whose name contains "main" in any case, else scene 0; looked up once.
  static Engine::Scene* MainScene();
  static std::vector<Engine::Scene*> LoadedScenes();

  template <typename T>
  static std::vector<T*> FindAllObjectsOfTypeOnScene(bool includeInactive, Engine::Scene* scene = nullptr) {
    if (scene == nullptr) scene = MainScene();
    std::vector<T*> found;
    if (scene == nullptr) return found;
    for (auto* root : scene->RootObjects()) {
      for (auto* component : root->GetComponentsInChildren<T>(includeInactive)) found.push_back(component);
    }
    return found;
  }
  template <typename T>
  static std::vector<T*> FindAllObjectsOfTypeOnAllScenes(bool includeInactive) {
    std::vector<T*> found;
    for (auto* scene : LoadedScenes()) {
      auto more = FindAllObjectsOfTypeOnScene<T>(includeInactive, scene);
      found.insert(found.end(), more.begin(), more.end());
    }
    return found;
  }
};

}  // namespace Utils
