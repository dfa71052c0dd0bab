#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Utils {

// A scene object that a NodePool hands out and takes back. The item announces its return through
// OnReturningToPool; the pool's handler is what actually puts it back on the free stack.
class NodePoolItem : public ::Engine::Behaviour {
 public:
  using ReturningToPool = ::Engine::Delegate<void(NodePoolItem&)>;

  NodePoolItem() = default;
  // A clone starts without the original's subscribers: its pool subscribes it itself.
  NodePoolItem(const NodePoolItem& other) : Behaviour(other) {}

  ::Engine::Event<NodePoolItem&> OnReturningToPool;

  // Subscribes the return handler and remembers the current parent to go back to.
  virtual void Init(ReturningToPool onReturned);
  // Announces the return, then goes back under the default parent at the world origin.
  virtual void ReturnObjectToPool();
  // Announces the return; only with resetTransform does it move as the form above does.
  virtual void ReturnObjectToPool(bool resetTransform);
  // Called when the pool hands the item out.
  virtual void OnGetFromPool() {}

  ::Engine::Transform* DefaultParent() const { return defaultParent_.Get(); }

 private:
  void ResetTransform();

  ::Engine::Ref<::Engine::Transform> defaultParent_;
};

}  // namespace Utils
