/*
 * Applies a layer or the static flag to whole subtrees, setting each node before recursing into
 * its children.
 */
#include "game/foundation/utils/node_extensions.h"

namespace Utils {

void NodeExtensions::SetLayerRecursively(Engine::SceneObject& node, int layer) {
  node.SetLayer(layer);
  auto& transform = node.Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) SetLayerRecursively(transform.GetChild(i).GameObject(), layer);
}

// Null entries are skipped, so the list may have gaps; where subtrees overlap, the shared nodes
// just get the same layer again.
void NodeExtensions::SetLayerRecursively(std::span<Engine::SceneObject* const> nodes, int layer) {
  for (auto* node : nodes) {
    if (node != nullptr) SetLayerRecursively(*node, layer);
  }
}

void NodeExtensions::SetStaticRecursively(Engine::SceneObject& node, bool isStatic) {
  node.SetStatic(isStatic);
  auto& transform = node.Transform();
  for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
    SetStaticRecursively(transform.GetChild(i).GameObject(), isStatic);
  }
}

}  // namespace Utils
