#pragma once

// Bullet's side of the physics layer; only engine/physics sources include this.

#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Collider;
class Rigidbody;

inline btVector3 ToBullet(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat FromBullet(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBullet(glm::vec3 position, glm::quat rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

// Tells what a Bullet collision object stands for (its user index); the user pointer is the record.
enum class ObjectKind : int { None = 0, Body = 1, Standalone = 2 };

struct ColliderRecord;

struct BodyRecord {
  Rigidbody* owner = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  // Children of the compound, in child order, so a contact's child index names its collider.
  std::vector<ColliderRecord*> children;
  bool dirty = true;
  bool inWorld = false;
  bool builtKinematic = false;
  int layer = 0;
  // The Transform pose last written by the simulation; a different one means code moved it.
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool written = false;
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
  glm::vec3 preStepVelocity{0.0f};
};

struct ColliderRecord {
  Collider* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers stand alone; solid colliders of a body live in its compound.
  std::unique_ptr<btCollisionObject> standalone;
  BodyRecord* host = nullptr;
  int childIndex = -1;
  // The rigid body it belonged to went away: find a home again at the next sync.
  bool rehome = false;
  btTransform childTransform;
  glm::vec3 builtScale{0.0f};
  bool builtTrigger = false;
  bool dirty = true;
  int layer = 0;
};

class FixedJoint;

struct JointRecord {
  FixedJoint* owner = nullptr;
  std::unique_ptr<btFixedConstraint> constraint;
  BodyRecord* a = nullptr;
  BodyRecord* b = nullptr;  // null: held to the world
  bool dirty = true;
  bool broken = false;
};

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
