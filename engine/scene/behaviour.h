#pragma once

#include <string>
#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace Engine {

class Collider;
struct Collision;

// A component that can be switched on and off and that owns routines. Disabling it stops its
// per-frame callbacks but not its routines; deactivating or destroying its object stops both.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool EnabledSelf() const override { return enabled_; }

  // Runs the routine at once up to its first suspension, then resumes it from the frame loop.
  // On an inactive object nothing starts: an error is logged and the handle is empty.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(const RoutineHandle& routine);
  // Stops every running routine of this behaviour that was started under the name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other) = default;

  // Physics callbacks, called after each fixed step for the colliders of this object (and of the
  // objects under its rigid body) that began, went on or stopped touching another. Only active and
  // enabled behaviours get them; each call is guarded like the lifecycle calls.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  // A joint of this object broke under the given force.
  virtual void OnJointBreak(float breakForce) {}

 private:
  friend class PhysicsWorld;

  bool enabled_ = true;
  // Stopping routines scans the scheduler: a behaviour that never started one skips that when its
  // object goes away, which keeps destroying many objects linear.
  bool hasStartedRoutines_ = false;
};

}  // namespace Engine
