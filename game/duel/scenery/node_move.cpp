/*
 * Runs a loop of traffic: StartMove loads pooled cars onto the mover and tweens it to the end
 * point, and the tween's completion returns the cars and starts the next run. The cars are
 * children of the mover, so one tween moves them all.
 */
#include "game/duel/scenery/node_move.h"

#include "engine/core/random.h"
#include "engine/scene/transform.h"
#include "game/duel/scenery/car_node.h"
#include "game/duel/scenery/highway_cars_simulation.h"

namespace Game::Gameplay {

void NodeMove::Start() { StartMove(); }

void NodeMove::StartMove() {
  auto* carrier = mover.Get();
  if (carrier == nullptr) return;
  cars_.reserve(kCarsCapacity);
  auto* traffic = HighwayCarsSimulation::Instance();
  const int count = ::Engine::Random::Range(kMinCars, kMaxCars + 1);
  // Centres the row on the mover: four cars get i from -2 to 1, three get -1 to 1, and a single
  // car gets 0.
  const int first = -(count / 2);
  for (int i = first; i < count + first; ++i) {
    if (traffic == nullptr || !traffic->pool.IsInited()) break;
    CarNode& car = traffic->pool.GetItem();
    car.Transform().SetParent(carrier, false);
    car.Transform().SetLocalPosition(glm::vec3(0.0f));
    car.Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    const int gap = ::Engine::Random::Range(kMinGap, kMaxGap + 1);
    car.Transform().Translate(car.Transform().Forward() * static_cast<float>(i * gap));
    cars_.emplace_back(&car);
  }
  // The cars are already attached, so they jump to the start together with the mover.
  if (auto* start = startPoint.Get()) carrier->SetPosition(start->Position());
  if (auto* end = endPoint.Get()) {
    ::Engine::Ref<NodeMove> self(this);
    move_ = ::Engine::Tween::Move(*carrier, end->Position(), ::Engine::Random::Range(minDuration, maxDuration))
                .SetDelay(startDelay)
                .OnComplete([self] {
                  if (self) self->MoveComplete();
                });
  }
}

// The delay is cleared only after the next run has started, so the first two runs wait for it.
void NodeMove::MoveComplete() {
  // The old cars go back before StartMove draws new ones, so cars_ holds just the current run.
  ReturnAllCarsToPool();
  StartMove();
  startDelay = 0.0f;
}

void NodeMove::ReturnAllCarsToPool() {
  for (auto& car : cars_) {
    if (car) car->ReturnObjectToPool();
  }
  cars_.clear();
}

void NodeMove::OnDestroy() { move_.Kill(); }

}  // namespace Game::Gameplay
