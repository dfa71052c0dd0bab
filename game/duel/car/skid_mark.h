#pragma once

#include "engine/core/ref.h"
#include "game/foundation/pools/node_pool_item.h"

namespace Engine {
class TrailRenderer;
}

namespace Game::Car {

// One pooled skid mark: a trail that a spinning wheel drags along and lets go of on the road.
class SkidMark : public ::Utils::NodePoolItem {
 public:
  SkidMark() = default;
  SkidMark(const SkidMark& other) : NodePoolItem(other) {}

  // The base set-up, then finds its trail among its children.
  void Init(ReturningToPool onReturned) override;
  // Returning also clears the trail.
  void ReturnObjectToPool() override;
  void ReturnObjectToPool(bool resetTransform) override;

  ::Engine::TrailRenderer* Trail() const;

 private:
  ::Engine::Ref<::Engine::TrailRenderer> trail_;
};

}  // namespace Game::Car
