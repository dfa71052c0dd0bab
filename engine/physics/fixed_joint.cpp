/*
 * Ties a joint's stay in the physics world to its enabled state. A new connected body marks a
 * registered joint dirty, while a new break force is only stored.
 */
#include "engine/physics/fixed_joint.h"

#include <cmath>
#include <string>

#include "engine/core/console.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/ref_remap.h"

namespace Engine {

namespace {
constexpr std::string_view kBadBreakForceMessage = "FixedJoint: break force must be above zero; kept ";
}  // namespace

// The registration flag is not copied, so the copy has to enter the world through its own
// OnEnable.
FixedJoint::FixedJoint(const FixedJoint& other)
    : Component(other), connected_(other.connected_), breakForce_(other.breakForce_) {}

void FixedJoint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  if (!registered_) return;
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->MarkJointDirty(*this);
}

void FixedJoint::SetBreakForce(float force) {
  // Written as a negation so that NaN is refused along with zero and negatives; infinity passes.
  if (!(force > 0.0f)) {
    Console::Error(std::string(kBadBreakForceMessage) + std::to_string(breakForce_), this);
    return;
  }
  breakForce_ = force;
}

void FixedJoint::OnEnable() { PhysicsWorld::Current().Add(*this); }

void FixedJoint::OnDisable() {
  if (auto* physics = PhysicsWorld::TryCurrent()) physics->Remove(*this);
  registered_ = false;
}

void FixedJoint::RemapReferences(const RefRemap& remap) { remap(connected_); }

}  // namespace Engine
