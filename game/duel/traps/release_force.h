#pragma once

#include <glm/glm.hpp>

#include "engine/physics/rigidbody.h"

namespace Game::Trap {

// A force for a body that was let go in this frame (kinematic until now, or just switched on). The
// engine rebuilds such a body before the next step, and a force added before that would be lost, so
// the change the force makes over one step goes straight into the body's velocity.
void AddReleaseForce(::Engine::Rigidbody& body, glm::vec3 force, ::Engine::ForceMode mode);

}  // namespace Game::Trap
