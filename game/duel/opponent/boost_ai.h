#pragma once

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Game::Car {
class CarFacade;
class VersusManager;
}  // namespace Game::Car

namespace Game::Player {

// The opponent's boost: on from the match's start to its restore, it boosts from a tank above
// capacity / 1.2 down to 20 units, then lets it refill.
class BoostAi : public ::Engine::Behaviour {
 public:
  static constexpr float kStartShareDivisor = 1.2f;
  static constexpr float kStopBoostAt = 20.0f;

  void StartUsingBoost();
  void StopUsingBoost();

 protected:
  // Disabled; follows the match among its parents.
  void Awake() override;
  void Update() override;

 private:
  void OnEndingStarted(bool isPlayerWon);

  ::Engine::Ref<Car::CarFacade> car_;
  ::Engine::Ref<Car::VersusManager> versus_;
  ::Engine::Connection played_;
  ::Engine::Connection restored_;
  ::Engine::Connection endingStarted_;
};

}  // namespace Game::Player
