/*
 * Sets up the car pool under poolTransform, when one is set, at the singleton's creation.
 */
#include "game/duel/scenery/highway_cars_simulation.h"

namespace Game::Gameplay {

void HighwayCarsSimulation::OnCreated() {
  SceneSingleton::OnCreated();
  if (auto* base = poolTransform.Get()) pool.Init(*base);
}

}  // namespace Game::Gameplay
