#pragma once

#include <limits>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace Engine {

class Rigidbody;
struct JointRecord;

// Holds the rigid body of its object where it is relative to the connected body (or to the world
// when none is connected), as the two were when the joint came into the world. When holding them
// together takes more than the break force, the joint breaks: OnJointBreak reaches the behaviours
// of its object and the joint destroys itself. Linked bodies do not collide with each other.
class FixedJoint : public Component {
 public:
  FixedJoint() = default;
  FixedJoint(const FixedJoint& other);

  Rigidbody* ConnectedBody() const { return connected_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  // Newtons; infinite by default (never breaks).
  float BreakForce() const { return breakForce_; }
  void SetBreakForce(float force);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const RefRemap& remap) override;

 private:
  friend class PhysicsWorld;

  Ref<Rigidbody> connected_;
  float breakForce_ = std::numeric_limits<float>::infinity();
  bool registered_ = false;
};

}  // namespace Engine
