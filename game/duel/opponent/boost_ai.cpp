#include "game/duel/opponent/boost_ai.h"

#include "engine/scene/scene_object.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/match/versus_manager.h"

namespace Game::Player {

void BoostAi::StartUsingBoost() { SetEnabled(true); }

void BoostAi::StopUsingBoost() { SetEnabled(false); }

void BoostAi::Awake() {
  SetEnabled(false);
  car_ = GetComponent<Car::CarFacade>();
  versus_ = GameObject().GetComponentInParent<Car::VersusManager>();
  if (auto* versus = versus_.Get()) {
    played_ = versus->Played.Connect(::Engine::Bind(this, &BoostAi::StartUsingBoost));
    restored_ = versus->Restored.Connect(::Engine::Bind(this, &BoostAi::StopUsingBoost));
  }
}

void BoostAi::Update() {
  auto* car = car_.Get();
  if (car == nullptr) return;
  // Between the two thresholds the car keeps doing what it did, so it burns a nearly full tank down
  // to the bottom and then lets it refill.
  if (car->boost > car->BoostCapacity() / kStartShareDivisor) car->isBoost = true;
  if (car->boost <= kStopBoostAt) car->isBoost = false;
}

}  // namespace Game::Player
