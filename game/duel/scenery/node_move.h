#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Engine {
class Transform;
}

namespace Game::Gameplay {

class CarNode;

// Background traffic on a highway: a mover carries one to four pooled cars from its start to its
// end point, again and again.
class NodeMove : public ::Engine::Behaviour {
 public:
  static constexpr std::size_t kCarsCapacity = 10;
  static constexpr int kMinCars = 1;
  static constexpr int kMaxCars = 4;
  // The gap between cars is a whole number drawn in [kMinGap, kMaxGap].
  static constexpr int kMinGap = 40;
  static constexpr int kMaxGap = 99;

  ::Engine::Ref<::Engine::Transform> startPoint;
  ::Engine::Ref<::Engine::Transform> endPoint;
  ::Engine::Ref<::Engine::Transform> mover;
  // The first two runs wait this long; later runs start at once.
  float startDelay = 0.0f;
  float minDuration = 3.0f;
  float maxDuration = 6.0f;

  void StartMove();
  void MoveComplete();
  void ReturnAllCarsToPool();

  std::size_t CarriedCount() const { return cars_.size(); }

 protected:
  void Start() override;
  // Stops the running move.
  void OnDestroy() override;

 private:
  std::vector<::Engine::Ref<CarNode>> cars_;
  ::Engine::Tween move_;
};

}  // namespace Game::Gameplay
