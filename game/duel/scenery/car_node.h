#pragma once

#include "game/foundation/pools/node_pool_item.h"

namespace Game::Gameplay {

// One car of the background traffic; it has no behaviour of its own.
class CarNode : public ::Utils::NodePoolItem {
 public:
  CarNode() = default;
  CarNode(const CarNode& other) : NodePoolItem(other) {}
};

}  // namespace Game::Gameplay
