/*
 * Passes trigger contacts to the CarFacade on the same object, dropping them when there is none.
 */
#include "game/duel/car/car_triggers.h"

#include "engine/scene/scene_object.h"
#include "game/duel/car/car_facade.h"

namespace Game::Car {

void CarTriggers::OnTriggerEnter(::Engine::Collider& other) {
  if (auto* facade = GetComponent<CarFacade>()) facade->TriggerEntered(other);
}

}  // namespace Game::Car
