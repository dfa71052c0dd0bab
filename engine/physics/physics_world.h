#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"

namespace Engine {

class World;
class Collider;
class Rigidbody;
class Behaviour;
class FixedJoint;
class WheelCollider;
class ContactTracker;
class WheelSolver;
struct JointRecord;
class SceneObject;
struct BodyRecord;
struct ColliderRecord;
struct BulletState;
}  // namespace Engine

class btCollisionShape;
class btCollisionObject;

namespace Engine {

// The simulation of one World (a World extension): Bullet's world, the bodies, colliders, joints and
// wheels in it and the touching pairs of the last step. Each fixed step (the frame loop's physics
// hook):
//   1. structure: colliders find their rigid body, shapes and bodies are rebuilt where they changed,
//      layer changes refresh the broad phase;
//   2. poses in: kinematic bodies and static colliders take their Transform, dynamic bodies moved by
//      code are teleported; the forces and velocities given since the last step are applied;
//   3. wheels: suspension rays, spring and tyre forces;
//   4. Bullet steps once by the fixed delta;
//   5. poses out: dynamic bodies write their Transform;
//   6. contacts: touching pairs are compared with the last step's and the callbacks are dispatched.
//
// Every record has an id from one counter, in the order things entered the world; lists are walked
// in their own order and pairs in id order, so the same scene gives the same run, bit for bit.
// Leaving the world costs constant time on this side (Bullet's own removal scans its lists).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Current();
  static PhysicsWorld* TryCurrent();

  void Step(float deltaSeconds);

  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(FixedJoint& joint);
  void Remove(FixedJoint& joint);
  void Add(WheelCollider& wheel);
  void Remove(WheelCollider& wheel);
  void MarkJointDirty(FixedJoint& joint);
  void MarkShapeDirty(Collider& collider);
  float SprungMass(const WheelCollider& wheel) const;

  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    std::uint32_t layerMask, bool hitTriggers);
  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool LayersCollide(int layer1, int layer2) const;
  // Whether any layer of one set collides with any layer of the other.
  bool LayerSetsCollide(std::uint32_t layers1, std::uint32_t layers2) const;

  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t ColliderCount() const { return colliders_.size(); }
  std::size_t WheelCount() const { return wheels_.size(); }
  // Touching pairs recorded at the last step, less those that left since.
  std::size_t TouchingPairCount() const;
  // What the world holds now, for benchmarks and diagnostics: a fight's cost follows the bodies
  // awake and the pairs touching far more than the colliders at rest.
  struct Census {
    std::size_t bodies = 0;       // in Bullet's world
    std::size_t awakeBodies = 0;  // dynamic and awake (kinematic ones are always moved)
    std::size_t kinematicBodies = 0;
    std::size_t colliders = 0;
    std::size_t wheels = 0;
    std::size_t touchingPairs = 0;
  };
  Census TakeCensus() const;

 private:
  void SyncStructure();
  void SyncColliderHome(ColliderRecord& record);
  void SyncChildPlacement(BodyRecord& record);
  void RebuildBody(BodyRecord& record);
  void SyncPosesIn(float deltaSeconds);
  void ApplyPending(BodyRecord& record);
  void SyncStandalonePoses();
  void SyncPosesOut();
  void DispatchContacts();
  void DropPairsOf(ColliderRecord& record);
  void DeliverRound(const Ref<Collider>& a, const Ref<Collider>& b, int phase, bool trigger, glm::vec3 relativeVelocity,
                    glm::vec3 impulse, const ContactPoint* points, std::size_t pointCount);
  void DeliverTo(Collider& self, Collider& other, bool trigger, int phase, const Collision& collision);
  void Attach(ColliderRecord& collider, BodyRecord& host);
  void Detach(ColliderRecord& collider);
  void DetachStandalone(ColliderRecord& record);
  void AddStandalone(ColliderRecord& record);
  void RefreshChangedLayers();
  void WakeHostOf(ColliderRecord& record);
  void SyncJoints(float deltaSeconds);
  void RemoveConstraint(JointRecord& record);
  void BreakJoints();

  World& world_;
  std::unique_ptr<BulletState> bullet_;
  // Owned records in the order they are walked each step; a record knows its place, so leaving is a
  // swap with the last.
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<WheelCollider*> wheels_;
  std::vector<ColliderRecord*> partnerScratch_;
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<WheelSolver> wheelSolver_;
  // Shapes let go of while a compound may still point at them; freed once the compounds are rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
  std::array<std::uint32_t, Physics::kLayerCount> layerMasks_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::uint64_t nextId_ = 1;
  // Advances whenever a rigid body enters or leaves, so colliders look their body up again.
  std::uint64_t bodyEpoch_ = 1;
  std::uint32_t changedLayers_ = 0;  // layers whose pairs must be made again
  Connection hook_;
};

}  // namespace Engine
