#include "game/foundation/pools/node_pool_item.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

namespace Utils {

void NodePoolItem::Init(ReturningToPool onReturned) {
  OnReturningToPool += std::move(onReturned);
  defaultParent_ = Transform().Parent();
}

void NodePoolItem::ReturnObjectToPool() {
  // The pool's handler runs first, so the item is parked under the pool's base node before it
  // moves on to its default parent.
  OnReturningToPool.Raise(*this);
  ResetTransform();
}

void NodePoolItem::ReturnObjectToPool(bool resetTransform) {
  OnReturningToPool.Raise(*this);
  if (resetTransform) ResetTransform();
}

void NodePoolItem::ResetTransform() {
  // A default parent that has been destroyed leaves the item at the scene root.
  Transform().SetParent(defaultParent_.Get());
  Transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace Utils
