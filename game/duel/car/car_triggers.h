#pragma once

#include "engine/scene/behaviour.h"

namespace Game::Car {

// Hands the car object's trigger contacts to its CarFacade. The engine calls only enabled
// behaviours, and the match disables the loser's facade to freeze its drive, yet a trap must still
// catch the loser: this component stays enabled for it. The facade adds it to its object.
class CarTriggers : public ::Engine::Behaviour {
 protected:
  void OnTriggerEnter(::Engine::Collider& other) override;
};

}  // namespace Game::Car
