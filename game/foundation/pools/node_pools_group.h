#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/exception.h"
#include "engine/core/random.h"
#include "game/foundation/pools/node_pool.h"

namespace Utils {

// One NodePool per child of a parent node, with a seeded generator to pick among them uniformly.
template <typename T>
class NodePoolsGroup {
 public:
  NodePoolsGroup(::Engine::Transform& poolsParent, std::int32_t seed) : random_(seed) {
    for (std::size_t i = 0; i < poolsParent.ChildCount(); ++i) pools_.emplace_back(poolsParent.GetChild(i));
  }

  NodePool<T>& GetPool() {
    if (pools_.empty()) throw ::Engine::Exception("NodePoolsGroup has no pools: its parent node has no children");
    return pools_[static_cast<std::size_t>(random_.Range(0, static_cast<int>(pools_.size())))];
  }
  T& GetItem() { return GetPool().GetItem(); }
  std::size_t PoolCount() const { return pools_.size(); }

 private:
  std::vector<NodePool<T>> pools_;
  ::Engine::Random::Generator random_;
};

}  // namespace Utils
