/*
 * Turns a force into the velocity change it makes over one fixed step.
 */
#include "game/duel/traps/release_force.h"

#include "engine/time/time.h"

namespace Game::Trap {

void AddReleaseForce(::Engine::Rigidbody& body, glm::vec3 force, ::Engine::ForceMode mode) {
  const float step = ::Engine::Time::FixedDeltaTime();
  glm::vec3 change{0.0f};
  // For force 10, mass 2 and step 0.02 the change is 0.1, 0.2, 5 and 10, in the order of the
  // cases.
  switch (mode) {
    case ::Engine::ForceMode::Force: change = force / body.Mass() * step; break;
    case ::Engine::ForceMode::Acceleration: change = force * step; break;
    case ::Engine::ForceMode::Impulse: change = force / body.Mass(); break;
    case ::Engine::ForceMode::VelocityChange: change = force; break;
  }
  body.SetVelocity(body.Velocity() + change);
}

}  // namespace Game::Trap
