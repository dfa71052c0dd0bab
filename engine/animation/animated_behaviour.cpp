/*
 * Registers the behaviour on enable and unregisters it on disable, so overrides must call these.
 */
#include "engine/animation/animated_behaviour.h"

#include "engine/animation/animator_system.h"

namespace Engine {

void AnimatedBehaviour::OnEnable() { AnimatorSystem::Current().Register(*this); }

void AnimatedBehaviour::OnDisable() { AnimatorSystem::Current().Unregister(*this); }

}  // namespace Engine
