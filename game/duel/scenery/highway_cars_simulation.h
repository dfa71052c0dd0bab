#pragma once

#include "engine/core/ref.h"
#include "game/duel/scenery/car_node.h"
#include "game/foundation/pools/node_pool.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Engine {
class Transform;
}

namespace Game::Gameplay {

// The pool of background traffic cars, cloned from the first item under poolTransform.
class HighwayCarsSimulation : public ::Utils::SceneSingleton<HighwayCarsSimulation> {
 public:
  ::Engine::Ref<::Engine::Transform> poolTransform;
  ::Utils::NodePool<CarNode> pool;

 protected:
  void OnCreated() override;
};

}  // namespace Game::Gameplay
