#pragma once

#include <span>

#include "engine/scene/scene_object.h"

namespace Utils {

class NodeExtensions {
 public:
  // Depth first over the node and every descendant.
  static void SetLayerRecursively(Engine::SceneObject& node, int layer);
  static void SetLayerRecursively(std::span<Engine::SceneObject* const> nodes, int layer);
  static void SetStaticRecursively(Engine::SceneObject& node, bool isStatic);
  // A node carrying a Keep component keeps its own layer; its children are still visited.
  template <typename Keep>
  static void SetLayerRecursively(Engine::SceneObject& node, int layer) {
    if (node.GetComponent<Keep>() == nullptr) node.SetLayer(layer);
    auto& transform = node.Transform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
      SetLayerRecursively<Keep>(transform.GetChild(i).GameObject(), layer);
    }
  }

  template <typename T>
  static T* GetRequiredComponent(const Engine::SceneObject& node) {
    return node.GetComponent<T>();
  }
  template <typename T>
  static T* GetRequiredComponentInChildren(const Engine::SceneObject& node, bool includeInactive = false) {
    return node.GetComponentInChildren<T>(includeInactive);
  }
  template <typename T>
  static T* GetRequiredComponentInParent(const Engine::SceneObject& node) {
    return node.GetComponentInParent<T>();
  }
};

}  // namespace Utils
