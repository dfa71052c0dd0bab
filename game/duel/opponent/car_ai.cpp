#include "game/duel/opponent/car_ai.h"

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"

namespace Game::Player {

namespace {

// Above this draw of the shared generator the shift point lies above the best shift speed.
constexpr float kHighSide = 0.5f;

}  // namespace

int CarAi::RandomRpmToChange() {
  auto& draw = *randomGenerator_;
  draw.Clear();
  draw.AddNumber(Perfect, prefectChance);
  draw.AddNumber(Correct, correctChance);
  draw.AddNumber(Miss, missChance);
  int outcome = Correct;
  if (draw.Count() > 0) {
    outcome = draw.GetNumber();
  } else if (!reportedNoWeights_) {
    // Without any weight there is nothing to draw from; shifting inside the window keeps the car
    // driving instead of failing every frame.
    reportedNoWeights_ = true;
    ::Engine::Console::Error("CarAi on " + GameObject().Name() +
                             ": every shift weight is 0 or less; the car shifts as if it drew a correct shift.");
  }
  const bool high = ::Engine::Random::Value() > kHighSide;
  const int best = car_ ? car_->Config().bestRpmToChangeGear : Car::CarConfig{}.bestRpmToChangeGear;
  switch (outcome) {
    case Perfect: return high ? best + perfectOffset : best - perfectOffset;
    case Miss:
      // Deliberately the correct offset on the low side: a low miss is as early as a correct one.
      return high ? best + failOffset : best - correctOffset;
    default: return high ? best + correctOffset : best - correctOffset;
  }
}

void CarAi::Awake() {
  car_ = GetComponent<Car::CarFacade>();
  randomGenerator_.emplace(kDrawCapacity, kDrawSeed);
  rpmToChange_ = RandomRpmToChange();
}

void CarAi::Update() {
  auto* car = car_.Get();
  if (car == nullptr || car->engineRPM <= rpmToChange_) return;
  car->GearUp();
  rpmToChange_ = RandomRpmToChange();
}

}  // namespace Game::Player
