#pragma once

// Bullet's side of the physics layer; only engine/physics sources include this.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ref.h"

namespace Engine {

class Collider;
class SceneObject;
class Transform;
class Rigidbody;
class FixedJoint;

inline btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

inline std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Tells what a Bullet collision object stands for (its user index); the user pointer is the record.
enum class ObjectKind : int { None = 0, Body = 1, Standalone = 2 };

struct ColliderRecord;
struct JointRecord;

// Forces and velocities given by code since the last step. They are kept here rather than handed to
// Bullet at once because the body may still be rebuilt before the step (turned dynamic, given a mass,
// just created): Bullet would scale an impulse by the inverse mass it has now, zero for a body that
// is still kinematic. Modes that do not depend on the mass are kept apart so the step can use the mass
// and inertia the body really has by then.
struct PendingMotion {
  glm::vec3 force{0.0f};              // newtons
  glm::vec3 acceleration{0.0f};       // m/s^2, times the mass at the step
  glm::vec3 impulse{0.0f};            // newton-seconds
  glm::vec3 velocityChange{0.0f};     // m/s, times the mass at the step
  glm::vec3 torque{0.0f};             // newton-metres
  glm::vec3 torquePerMass{0.0f};      // arm x acceleration of a point force, times the mass
  glm::vec3 angularAcceleration{0.0f};  // rad/s^2, times the inertia at the step
  glm::vec3 angularImpulse{0.0f};
  glm::vec3 angularImpulsePerMass{0.0f};  // arm x velocity change of a point force, times the mass
  glm::vec3 angularVelocityChange{0.0f};  // rad/s, times the inertia at the step
  std::optional<glm::vec3> velocity;         // set by code: replaces the velocity before the forces act
  std::optional<glm::vec3> angularVelocity;
  bool any = false;
  bool sleep = false;  // put to sleep after the poses are in (a teleport would wake it)
};

struct BodyRecord {
  Rigidbody* owner = nullptr;
  Transform* transform = nullptr;  // the owner's, which lives as long as the owner
  std::uint64_t id = 0;
  std::size_t orderIndex = 0;  // place in the world's body list
  std::unique_ptr<btCompoundShape> compound;  // null when the body uses its only collider's shape as is
  std::unique_ptr<btRigidBody> body;
  // Colliders that belong to this body (solid ones and triggers riding on it), in no order.
  std::vector<ColliderRecord*> members;
  // Solid members in the body's shape, in child order, so a contact's child index names its collider.
  std::vector<ColliderRecord*> children;
  std::vector<JointRecord*> joints;  // joints holding this body
  bool childrenBelow = false;        // some children sit on objects below the body's own
  std::uint32_t layers = 0;          // the layers of its solid colliders (its own when it has none)
  int layer = 0;
  bool dirty = true;
  bool inWorld = false;
  bool builtKinematic = false;
  // Settings last handed to Bullet, so a resting body costs nothing to keep in sync.
  bool builtUseGravity = false;
  glm::vec3 builtGravity{0.0f};
  std::uint32_t builtConstraints = ~0u;
  // The Transform pose last written by the simulation; a different one means code moved it.
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool written = false;
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
  glm::vec3 preStepVelocity{0.0f};
  PendingMotion pending;
};

// Where a collider's object sits in the hierarchy, as instance ids from its parent up; a different
// chain means it was re-parented and its rigid body must be looked up again.
struct AncestorChain {
  static constexpr std::size_t kMaxDepth = 12;
  std::array<std::int64_t, kMaxDepth> ids{};
  std::size_t size = 0;
  bool overflow = true;  // deeper than kMaxDepth (or never taken): looked up every step
};

struct ColliderRecord {
  Collider* owner = nullptr;
  Ref<Collider> self;              // taken once: copying it touches nothing
  SceneObject* object = nullptr;   // the owner's object and Transform, which outlive the record
  Transform* transform = nullptr;
  std::uint64_t id = 0;
  std::size_t orderIndex = 0;   // place in the world's collider list
  std::size_t memberIndex = 0;  // place in its host's members
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers stand alone; solid colliders of a body live in its shape.
  std::unique_ptr<btCollisionObject> standalone;
  BodyRecord* host = nullptr;
  int childIndex = -1;
  // The rigid body it belonged to went away: find a home again at the next sync.
  bool rehome = false;
  AncestorChain chain;
  std::uint64_t homeEpoch = 0;  // the world's body epoch when the home was last looked up
  btTransform childTransform = btTransform::getIdentity();
  btTransform standalonePose = btTransform::getIdentity();
  glm::vec3 builtScale{0.0f};
  glm::vec3 builtCenter{0.0f};
  bool builtTrigger = false;
  bool dirty = true;
  int layer = 0;
  // Whether a behaviour on its object, or on its body's object, could hear a contact; looked at again
  // only when the set of components of that object changes (its count or the sum of their ids).
  bool ownListens = false;
  std::size_t ownCount = ~std::size_t{0};
  std::int64_t ownIds = 0;
  bool hostListens = false;
  std::int64_t hostObject = 0;
  std::size_t hostCount = ~std::size_t{0};
  std::int64_t hostIds = 0;
  std::uint64_t listenPass = 0;  // the contact pass the answer below was taken in
  bool listens = false;
  // Touching pairs recorded at the last contact pass that name this collider.
  std::uint32_t touching = 0;
  std::uint64_t touchingStep = 0;
};

struct JointRecord {
  FixedJoint* owner = nullptr;
  std::size_t orderIndex = 0;
  std::unique_ptr<btFixedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;  // null: held to the world
  bool dirty = true;
  bool broken = false;
};

inline ObjectKind KindOf(const btCollisionObject* object) { return static_cast<ObjectKind>(object->getUserIndex()); }

// The collider a contact or a ray hit names: a body's shape child or a standalone collider.
inline ColliderRecord* Identify(const btCollisionObject* object, int childIndex) {
  switch (KindOf(object)) {
    case ObjectKind::Body: {
      auto* body = static_cast<BodyRecord*>(object->getUserPointer());
      if (childIndex >= 0 && childIndex < static_cast<int>(body->children.size())) return body->children[childIndex];
      for (auto* child : body->children) {
        if (child != nullptr) return child;
      }
      return nullptr;
    }
    case ObjectKind::Standalone:
      return static_cast<ColliderRecord*>(object->getUserPointer());
    case ObjectKind::None:
      break;
  }
  return nullptr;
}

struct BulletState {
  // Declared first so that it outlives the pair cache that calls it.
  std::unique_ptr<btOverlapFilterCallback> filter;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

}  // namespace Engine
