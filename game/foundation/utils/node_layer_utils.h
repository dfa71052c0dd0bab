#pragma once

#include "engine/scene/scene_object.h"

namespace Utils {

// Shows or hides a node from the cameras by moving it between layers.
class NodeLayerUtils {
 public:
  static constexpr int kWorldLayer = 0;
  static constexpr int kInterfaceLayer = 5;
  static constexpr int kHiddenLayer = 12;

  static void EnableObjectByLayer(Engine::SceneObject& node, bool enable, bool ui);
};

}  // namespace Utils
