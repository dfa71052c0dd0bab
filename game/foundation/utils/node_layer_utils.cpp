/*
 * Chooses one layer and gives it to the whole subtree; when enable is false, ui has no effect.
 */
#include "game/foundation/utils/node_layer_utils.h"

#include "game/foundation/utils/node_extensions.h"

namespace Utils {

void NodeLayerUtils::EnableObjectByLayer(Engine::SceneObject& node, bool enable, bool ui) {
  const int layer = !enable ? kHiddenLayer : (ui ? kInterfaceLayer : kWorldLayer);
  NodeExtensions::SetLayerRecursively(node, layer);
}

}  // namespace Utils
