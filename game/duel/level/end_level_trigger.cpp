/*
 * Ends the match when a collider that belongs to a car enters the trigger; the match is reached
 * through the current level, and nothing happens while either is missing.
 */
#include "game/duel/level/end_level_trigger.h"

#include "engine/physics/collider.h"
#include "engine/scene/scene_object.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_manager.h"

namespace Game::Level {

void EndLevelTrigger::OnTriggerEnter(::Engine::Collider& other) {
  if (other.GameObject().GetComponentInParent<::Game::Car::CarFacade>() == nullptr) return;
  auto* level = IDuelLevel::Instance();
  auto* match = level != nullptr ? level->VersusManager() : nullptr;
  if (match != nullptr) match->CompleteLevel();
}

}  // namespace Game::Level
