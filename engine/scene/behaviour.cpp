/*
 * Passes a behaviour's enabled changes and routine calls on to the current world's lifecycles and
 * scheduler. SetEnabled and StopAllRoutines also work without a world.
 */
#include "engine/scene/behaviour.h"

#include "engine/core/checks.h"
#include "engine/scene/world.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
  ENGINE_ASSERT_MAIN_THREAD("SetEnabled was called");
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (auto* world = World::TryCurrent()) world->Lifecycles().Refresh(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
  hasStartedRoutines_ = true;
  return World::Current().Routines().Start(*this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(const RoutineHandle& routine) { World::Current().Routines().Stop(routine); }

void Behaviour::StopRoutine(std::string_view name) { World::Current().Routines().StopNamed(*this, name); }

void Behaviour::StopAllRoutines() {
  // Spares behaviours that never called StartRoutine the walk over every routine; the flag is set
  // even when a start fails.
  if (!hasStartedRoutines_) return;
  if (auto* world = World::TryCurrent()) world->Routines().StopAll(*this);
}

}  // namespace Engine
