#include "game/duel/opponent/boost_ai.h"

#include "engine/scene/scene_object.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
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
    endingStarted_ = versus->EndingStarted.Connect(::Engine::Bind(this, &BoostAi::OnEndingStarted));
  }
}

void BoostAi::OnEndingStarted(bool) {
  // A car dragged over the line has its drive frozen by the match, which would leave its booster
  // (and its sunk motor wheels) on for the rest of the ending: the loser's boost ends here.
  auto* car = car_.Get();
  if (car == nullptr || car->Enabled()) return;
  car->isBoost = false;
  if (auto* model = car->car.Get()) model->Boost(false);
}

void BoostAi::Update() {
  auto* car = car_.Get();
  // Nothing for a car whose drive the match has frozen (the loser).
  if (car == nullptr || !car->Enabled()) return;
  // Between the two thresholds the car keeps doing what it did, so it burns a nearly full tank down
  // to the bottom and then lets it refill.
  if (car->boost > car->BoostCapacity() / kStartShareDivisor) car->isBoost = true;
  if (car->boost <= kStopBoostAt) car->isBoost = false;
}

}  // namespace Game::Player
