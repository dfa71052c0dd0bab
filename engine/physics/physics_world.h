#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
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
struct JointRecord;
class SceneObject;
struct BodyRecord;
struct ColliderRecord;
struct BulletState;
}  // namespace Engine

class btCollisionShape;

namespace Engine {

// The simulation of one World (a World extension): Bullet's world, the bodies and colliders in it
// and the touching pairs of the last step. Each fixed step (the frame loop's physics hook):
//   1. structure: colliders find their rigid body, shapes are rebuilt where size, scale or trigger
//      changed, layer changes refresh the broad phase;
//   2. poses in: kinematic bodies and static colliders take their Transform, dynamic bodies moved by
//      code are teleported; drag and gravity settings are applied;
//   3. Bullet steps once by the fixed delta;
//   4. poses out: dynamic bodies write their Transform;
//   5. contacts: touching pairs are compared with the last step's and the callbacks are dispatched.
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
  void MarkJointDirty(FixedJoint& joint);
  void MarkShapeDirty(Collider& collider);
  void MarkBodyDirty(Rigidbody& body);

  std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    std::uint32_t layerMask, bool hitTriggers);
  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool LayersCollide(int layer1, int layer2) const;

  std::size_t BodyCount() const { return bodies_.size(); }
  std::size_t ColliderCount() const { return colliders_.size(); }

 private:
  struct Pair {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's
    glm::vec3 impulse{0.0f};           // on a
    std::vector<ContactPoint> contacts;  // as seen from a
  };
  using PairKey = std::pair<const Collider*, const Collider*>;
  enum class Phase { Enter, Stay, Exit };

  void SyncStructure();
  void SyncColliderHome(ColliderRecord& record);
  void RebuildBody(BodyRecord& record);
  void SyncPosesIn(float deltaSeconds);
  void SyncPosesOut();
  std::map<PairKey, Pair> CollectPairs();
  void DispatchChanges(std::map<PairKey, Pair> current);
  void Deliver(const Pair& pair, Phase phase);
  void DeliverTo(Collider& self, Collider& other, const Pair& pair, bool asA, Phase phase);
  void DropPairsOf(const Collider& collider);
  void DetachStandalone(ColliderRecord& record);
  void RefreshAllProxies();
  void SyncJoints(float deltaSeconds);
  void RemoveConstraint(JointRecord& record);
  void BreakJoints();

  World& world_;
  std::unique_ptr<BulletState> bullet_;
  std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRecord>> bodies_;
  std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<BodyRecord*> bodyOrder_;
  std::vector<ColliderRecord*> colliderOrder_;
  std::unordered_map<const FixedJoint*, std::unique_ptr<JointRecord>> joints_;
  std::vector<JointRecord*> jointOrder_;
  std::map<PairKey, Pair> pairs_;
  // Shapes let go of while a compound may still point at them; freed once the compounds are rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> graveyard_;
  std::array<std::uint32_t, Physics::kLayerCount> layerMasks_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool structureDirty_ = true;
  bool layersChanged_ = false;
  Connection hook_;
};

}  // namespace Engine
