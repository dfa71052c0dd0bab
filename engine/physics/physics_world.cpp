/*
 * Runs one Bullet simulation for a World and keeps it in step with the scene's components.
 * Components are held in record lists; changes mark records dirty, and a sync at the start of a
 * step or a ray query rebuilds shapes, bodies and pairs from them. A step keeps a fixed order:
 * structure, joints, poses in, wheels, Bullet, poses out, broken joints, contact callbacks. Solid
 * colliders of a body become its shape, while triggers and colliders without a body are collision
 * objects of their own. Callbacks come late in the step and go through handles, since they may add
 * or remove components.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/console.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_solver.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {

// Rays asked to go on for ever stop here: Bullet needs an end point.
constexpr float kMaxRayDistance = 1.0e5f;
// Inertia of a body with no collider, per kilogram: that of a 1 m sphere, near enough.
constexpr float kDefaultInertiaPerKilogram = 0.1f;
const std::string kBadLayerMessage = "Physics: layers must be 0 to 31, got ";

using Phase = ContactTracker::Phase;

// What the pair filter needs to know of a Bullet object, whichever kind of record stands behind
// it. The defaults describe an object that meets nothing: an empty layer set matches no row of the
// layer matrix.
struct ObjectFacts {
  std::uint32_t layers = 0;
  const BodyRecord* body = nullptr;  // the body itself, or the one a trigger rides on
  bool trigger = false;
  bool dynamic = false;
};

// The user index tells which record type the user pointer holds, so it must be read before the
// cast. AddStandalone and Add(Rigidbody&) set the two together.
ObjectFacts Describe(const btCollisionObject* object) {
  switch (KindOf(object)) {
    case ObjectKind::Body: {
      auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
      return {body->layers, body, false, !body->builtKinematic};
    }
    case ObjectKind::Standalone: {
      auto* collider = static_cast<const ColliderRecord*>(object->getUserPointer());
      // A trigger riding on a body moves as its host does; a collider without a host is static and
      // so never dynamic.
      const bool dynamic = collider->host != nullptr && !collider->host->builtKinematic;
      return {LayerBit(collider->layer), collider->host, collider->builtTrigger, dynamic};
    }
    case ObjectKind::None:
      break;
  }
  return {};
}

// Bullet's child pair callbacks are plain function pointers with no room for a context, so the
// world being stepped is left here for them. Step sets it just before the simulation and clears it
// right after.
const PhysicsWorld* gStepping = nullptr;

// Layers of two shape children (a car's body against a piece of another car).
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
  // A shape without a record, such as a compound as a whole, has no single layer to test; the pair
  // is let through and the decision is left to the tests on its children.
  if (gStepping == nullptr || a == nullptr || b == nullptr) return true;
  return gStepping->LayersCollide(a->layer, b->layer);
}

// Bullet's groups and masks first (static geometry never meets static geometry), then: a trigger
// never meets its own body, two solids meet only when one of them moves by itself, and the layer
// matrix decides the rest. Pairs that can never report or push are never made, so Bullet does not
// test them every step.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const PhysicsWorld& physics) : physics_(physics) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    // Installing an overlap filter replaces Bullet's own group and mask test, so it has to be
    // repeated here, in both directions.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0) {
      return false;
    }
    const ObjectFacts a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectFacts b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    // Two objects without a body are both fixed parts of the scene, triggers included, so they
    // have nothing to report to each other.
    if (a.body == nullptr && b.body == nullptr) return false;
    if (a.body != nullptr && a.body == b.body) return false;
    // Kinematic against kinematic or static would push nothing and is dropped. With a trigger on
    // either side the pair stays, because a trigger reports even when neither side is dynamic.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    // A body carries the layers of all its solid children, so one allowed combination is enough to
    // keep the pair. ChildPairAllowed then sorts out the single children.
    return physics_.LayerSetsCollide(a.layers, b.layers);
  }

 private:
  const PhysicsWorld& physics_;
};

// Keeps the closest accepted hit of a ray. Layers are tested twice: early for standalone objects,
// where one record tells all, and per hit for bodies, whose children may lie on different layers.
class LayeredRayCallback : public btCollisionWorld::RayResultCallback {
 public:
  LayeredRayCallback(std::uint32_t mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // A body is let through whatever its layers, since the child the ray meets is not known yet;
    // addSingleResult checks that child. Objects of no known kind are skipped.
    if (KindOf(object) != ObjectKind::Standalone) return KindOf(object) == ObjectKind::Body;
    return Accepts(static_cast<const ColliderRecord*>(object->getUserPointer()));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the index of the child that was hit in the triangle index. A
    // body that uses its one shape directly gives no shape info, and -1 says so to Identify.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* record = Identify(result.m_collisionObject, child);
    // Returning the unchanged fraction tells Bullet to go on as if this hit had not happened, so a
    // refused collider does not hide one behind it. An equally distant later hit does not replace
    // the first.
    if (!Accepts(record) || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    hit = record;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  ColliderRecord* hit = nullptr;
  btVector3 normal{0, 0, 0};

 private:
  bool Accepts(const ColliderRecord* record) const {
    if (record == nullptr) return false;
    if (!hitTriggers_ && record->builtTrigger) return false;
    return (mask_ & LayerBit(record->layer)) != 0;
  }
  std::uint32_t mask_;
  bool hitTriggers_;
};

// World pose of a collider's shape, without scale: the scale is built into the shape itself by
// BuildShape. A new scale therefore needs a new shape, while a move or a turn needs only this
// pose.
btTransform ColliderPose(const Collider& collider) {
  const Transform& transform = collider.Transform();
  return ToBullet(transform.TransformPoint(collider.Center()), transform.Rotation());
}

// Bullet places a body by its centre of mass, the scene by its origin. An unrotated body at (0, 1,
// 0) with its centre of mass at (0, -0.5, 0) gets its Bullet origin at (0, 0.5, 0). SyncPosesOut
// undoes the same offset.
btTransform BodyPose(const Rigidbody& body, glm::vec3 position, glm::quat rotation) {
  return ToBullet(position + rotation * body.CenterOfMass(), rotation);
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  constexpr float kEpsilon = 1e-6f;
  // A quaternion and its negative are the same rotation, so the absolute value of the dot product
  // is compared with 1. The distance is compared squared, which saves the root.
  return (a.getOrigin() - b.getOrigin()).length2() < kEpsilon * kEpsilon &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kEpsilon;
}

// Bit for bit comparison of position and basis, for poses that come out the same when nothing has
// moved. It needs no quaternion, unlike SameTransform, and lets the smallest move through.
bool ExactlySame(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
         a.getBasis()[2] == b.getBasis()[2];
}

btVector3 FactorsFor(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                     RigidbodyConstraints z) {
  // A factor of 0 takes the axis away from Bullet's forces and impulses, 1 leaves it alone.
  // Freezing x and z gives (0, 1, 0).
  return {HasConstraint(constraints, x) ? 0.0f : 1.0f, HasConstraint(constraints, y) ? 0.0f : 1.0f,
          HasConstraint(constraints, z) ? 0.0f : 1.0f};
}

// World inertia times an angular acceleration: the torque that gives it whatever the body's shape.
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& angular) {
  const btMatrix3x3& basis = body.getWorldTransform().getBasis();
  // The inverse inertia is stored per axis in the body's own frame, so the vector is turned into
  // that frame, scaled there and turned back. With an inverse inertia of 0.5 on an axis, an
  // acceleration of 3 needs a torque of 6.
  const btVector3 local = basis.transpose() * angular;
  const btVector3 inverse = body.getInvInertiaDiagLocal();
  // An inverse of zero stands for an axis that cannot be turned; it gets no torque, and the
  // division by zero is avoided.
  const btVector3 scaled(inverse.x() > 0 ? local.x() / inverse.x() : 0.0f,
                         inverse.y() > 0 ? local.y() / inverse.y() : 0.0f,
                         inverse.z() > 0 ? local.z() / inverse.z() : 0.0f);
  return basis * scaled;
}

// Notes the instance ids of the ancestors, nearest first and without the transform itself.
// Comparing them later shows whether a collider, or anything above it, was put under another
// parent and may have a new body.
void TakeChain(AncestorChain& chain, const Transform& transform) {
  chain.size = 0;
  chain.overflow = false;
  for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) {
    // A hierarchy deeper than the fixed array cannot be remembered. SameChain then never matches,
    // so such a collider looks up its body at each sync: slower, but still right.
    if (chain.size == AncestorChain::kMaxDepth) {
      chain.overflow = true;
      return;
    }
    chain.ids[chain.size++] = parent->InstanceId();
  }
}

bool SameChain(const AncestorChain& chain, const Transform& transform) {
  if (chain.overflow) return false;
  std::size_t depth = 0;
  for (const Transform* parent = transform.Parent(); parent != nullptr; parent = parent->Parent()) {
    // Either the chain has grown longer than what was noted, or an ancestor was exchanged. A chain
    // that became shorter passes this test and is caught by the length check at the end.
    if (depth == chain.size || chain.ids[depth] != parent->InstanceId()) return false;
    ++depth;
  }
  return depth == chain.size;
}

// Removes in constant time by moving the last record into the gap, so the order of the list is not
// kept. The moved record must learn its new index, or its own removal would later hit the wrong
// entry. Pointers to records stay valid, because only their owning pointers move.
template <typename Record>
void RemoveAt(std::vector<std::unique_ptr<Record>>& list, std::size_t index) {
  if (index + 1 != list.size()) {
    list[index] = std::move(list.back());
    list[index]->orderIndex = index;
  }
  list.pop_back();
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world),
      bullet_(std::make_unique<BulletState>()),
      contacts_(std::make_unique<ContactTracker>(layerMasks_)),
      wheelSolver_(std::make_unique<WheelSolver>(*this, bullet_->world)) {
  // All bits set in each row: every layer meets every other until IgnoreLayerCollision clears a
  // pair.
  layerMasks_.fill(Physics::kAllLayers);
  bullet_->filter = std::make_unique<LayerFilter>(*this);
  // Bullet keeps a bare pointer to the filter, so the filter is owned by the BulletState next to
  // the world that uses it.
  bullet_->world.getPairCache()->setOverlapFilterCallback(bullet_->filter.get());
  bullet_->world.setGravity(ToBullet(gravity_));
  // Sleeping bodies and static colliders keep their boxes; whatever moves them wakes them or
  // refreshes their box here.
  bullet_->world.setForceUpdateAllAabbs(false);
  hook_ = world_.Loop().PhysicsHook.Connect([this](float delta) { Step(delta); });
}

PhysicsWorld::~PhysicsWorld() {
  // Bullet's world must let go of every object before the objects and the world itself are freed.
  for (auto& record : joints_) {
    // Joints go first, because a constraint refers to the bodies it links and Bullet must drop it
    // while they still exist.
    RemoveConstraint(*record);
    record->owner->registered_ = false;
  }
  for (auto& record : bodies_) {
    if (record->inWorld) bullet_->world.removeRigidBody(record->body.get());
    // The component may live longer than this world; clearing its pointer keeps it from reaching
    // into a freed record.
    record->owner->record_ = nullptr;
  }
  for (auto& record : colliders_) {
    DetachStandalone(*record);
    record->owner->registered_ = false;
    record->owner->record_ = nullptr;
  }
  for (auto* wheel : wheels_) wheel->wheelId_ = 0;
}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Extension<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::TryCurrent() {
  World* world = World::TryCurrent();
  return world != nullptr ? world->FindExtension<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Step(float deltaSeconds) {
  // Structure comes first: joints and poses need bodies that are built and in the world. The
  // joints follow, so that their limits fit this step's length.
  SyncStructure();
  SyncJoints(deltaSeconds);
  SyncPosesIn(deltaSeconds);
  if (!wheels_.empty()) {
    // The rays must see where everything is now, not where it was before the last step moved it.
    bullet_->world.updateAabbs();
    wheelSolver_->Step(wheels_, deltaSeconds, gravity_);
  }
  gStepping = this;
  // These hooks are global to Bullet, not part of one world. They are set only around the
  // simulation, so that another Bullet world is not filtered by this one's layers.
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  // One Bullet step per fixed step: the frame loop already did the fixed-step bookkeeping.
  bullet_->world.stepSimulation(deltaSeconds, 0, deltaSeconds);
  gCompoundChildShapePairCallback = nullptr;
  gCompoundCompoundChildShapePairCallback = nullptr;
  gStepping = nullptr;
  // Transforms are written back before callbacks run, so that OnJointBreak and the contact
  // callbacks see the scene as the step left it.
  SyncPosesOut();
  BreakJoints();
  DispatchContacts();
}

std::size_t PhysicsWorld::TouchingPairCount() const { return contacts_->PairCount(); }

PhysicsWorld::Census PhysicsWorld::TakeCensus() const {
  Census census;
  for (const auto& record : bodies_) {
    // A body that was added but not yet synced has a record, though it takes no part in the
    // simulation, and is not counted.
    if (!record->inWorld) continue;
    ++census.bodies;
    if (record->builtKinematic) {
      // Kinematic bodies are kept from ever falling asleep, so counting them as awake would hide
      // how many dynamic bodies are at rest.
      ++census.kinematicBodies;
    } else if (record->body->isActive()) {
      ++census.awakeBodies;
    }
  }
  census.colliders = colliders_.size();
  census.wheels = wheels_.size();
  census.touchingPairs = contacts_->PairCount();
  return census;
}

// ---- membership ----

void PhysicsWorld::Add(Rigidbody& body) {
  auto owned = std::make_unique<BodyRecord>();
  // The record sits on the heap, so this reference outlives the move of its owning pointer into
  // the list and later growth of the list.
  BodyRecord& record = *owned;
  record.owner = &body;
  record.transform = &body.Transform();
  record.id = nextId_++;
  record.layer = body.GameObject().Layer();
  record.layers = LayerBit(record.layer);
  record.orderIndex = bodies_.size();
  bodies_.push_back(std::move(owned));
  body.record_ = &record;
  // Made at once, out of Bullet's world, so that what is set or read right after adding has a body
  // to work on; it joins the world with its colliders at the next sync.
  record.compound = std::make_unique<btCompoundShape>(true);
  // Bullet reads a mass of zero as a body that no force can move, which is what a kinematic body
  // needs.
  const float mass = body.isKinematic_ ? 0.0f : body.mass_;
  const btVector3 inertia(mass * kDefaultInertiaPerKilogram, mass * kDefaultInertiaPerKilogram,
                          mass * kDefaultInertiaPerKilogram);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, record.compound.get(), inertia);
  info.m_startWorldTransform = BodyPose(body, body.Transform().Position(), body.Transform().Rotation());
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  record.body = std::make_unique<btRigidBody>(info);
  record.body->setUserIndex(static_cast<int>(ObjectKind::Body));
  record.body->setUserPointer(&record);
  record.body->setLinearVelocity(ToBullet(body.velocity_));
  record.body->setAngularVelocity(ToBullet(body.angularVelocity_));
  record.builtKinematic = body.isKinematic_;
  record.dirty = true;
  // A new body may be the nearest one above colliders that already have a home. The changed epoch
  // makes every collider look up its body again at the next sync.
  ++bodyEpoch_;
}

void PhysicsWorld::Remove(Rigidbody& body) {
  BodyRecord* found = body.record_;
  // Makes removal harmless for a body that was never added, and for a copied component that still
  // carries the record pointer of another.
  if (found == nullptr || found->owner != &body) return;
  BodyRecord& record = *found;
  // Kept for when it comes back; a kinematic body keeps what code last set, not the speed of its moves.
  const PendingMotion& pending = record.pending;
  if (!record.builtKinematic) {
    // A velocity that was set but not yet applied by a step is newer than the one Bullet holds, so
    // it wins.
    body.velocity_ = pending.velocity.value_or(FromBullet(record.body->getLinearVelocity()));
    body.angularVelocity_ = pending.angularVelocity.value_or(FromBullet(record.body->getAngularVelocity()));
  }
  while (!record.joints.empty()) RemoveConstraint(*record.joints.back());
  if (record.inWorld) bullet_->world.removeRigidBody(record.body.get());
  for (auto* member : record.members) {
    // The record is about to be freed, so no collider may keep a pointer to it. The members are
    // not detached one by one, since their list goes away with the record.
    member->host = nullptr;
    member->childIndex = -1;
    // It stays a collider of the scene, standing alone, at the next sync.
    member->rehome = true;
  }
  body.record_ = nullptr;
  ++bodyEpoch_;
  RemoveAt(bodies_, record.orderIndex);
}

void PhysicsWorld::Add(Collider& collider) {
  auto owned = std::make_unique<ColliderRecord>();
  ColliderRecord& record = *owned;
  record.owner = &collider;
  record.self = &collider;
  record.object = &collider.GameObject();
  record.transform = &collider.Transform();
  record.id = nextId_++;
  record.layer = record.object->Layer();
  record.orderIndex = colliders_.size();
  colliders_.push_back(std::move(owned));
  collider.record_ = &record;
  collider.registered_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderRecord* found = collider.record_;
  if (found == nullptr || found->owner != &collider) return;
  ColliderRecord& record = *found;
  std::vector<ContactTracker::Change> exits;
  std::vector<ColliderRecord*> partners;
  // Ends the collider's contacts while its record is still whole, and collects both the exits to
  // report and the colliders that were touching it. Both are dealt with at the end, when the lists
  // are consistent again.
  contacts_->Drop(record, exits, partners);
  DetachStandalone(record);
  if (record.host != nullptr) Detach(record);
  // The host's compound may still point at the shape until its rebuild at the next sync.
  if (record.shape != nullptr) graveyard_.push_back(std::move(record.shape));
  collider.registered_ = false;
  collider.record_ = nullptr;
  RemoveAt(colliders_, record.orderIndex);
  // What rested on it must notice that it is gone.
  for (auto* partner : partners) WakeHostOf(*partner);
  // Whoever stays behind learns that the other is gone, while it still exists to be named.
  for (const auto& exit : exits) {
    // Exits are sent last because a callback may add or remove components, which changes the lists
    // used above. There are no points or impulse to tell of, hence the zero vectors and the null
    // pointer with a count of 0.
    DeliverRound(exit.a, exit.b, static_cast<int>(Phase::Exit), exit.trigger, {}, {}, nullptr, 0);
  }
}

void PhysicsWorld::Add(FixedJoint& joint) {
  auto record = std::make_unique<JointRecord>();
  record->owner = &joint;
  // Only the record is made here. The constraint needs both bodies and is built by SyncJoints, so
  // the order in which the joint and its bodies are added does not matter.
  record->orderIndex = joints_.size();
  joints_.push_back(std::move(record));
  joint.registered_ = true;
}

void PhysicsWorld::Remove(FixedJoint& joint) {
  for (auto& record : joints_) {
    if (record->owner != &joint) continue;
    RemoveConstraint(*record);
    RemoveAt(joints_, record->orderIndex);
    break;
  }
  joint.registered_ = false;
}

void PhysicsWorld::Add(WheelCollider& wheel) {
  // A wheel has no record of its own and is listed by pointer. An id of 0 marks a wheel that is
  // not in the list, which Remove relies on.
  wheel.wheelId_ = nextId_++;
  wheel.wheelIndex_ = wheels_.size();
  wheels_.push_back(&wheel);
}

void PhysicsWorld::Remove(WheelCollider& wheel) {
  if (wheel.wheelId_ == 0 || wheel.wheelIndex_ >= wheels_.size() || wheels_[wheel.wheelIndex_] != &wheel) return;
  const std::size_t index = wheel.wheelIndex_;
  // The last wheel takes the freed place and gets its index, so removal needs no search. When the
  // wheel is itself the last one, both lines write back what was there.
  wheels_[index] = wheels_.back();
  wheels_[index]->wheelIndex_ = index;
  wheels_.pop_back();
  wheel.wheelId_ = 0;
}

void PhysicsWorld::MarkJointDirty(FixedJoint& joint) {
  for (auto& record : joints_) {
    if (record->owner == &joint) record->dirty = true;
  }
}

void PhysicsWorld::MarkShapeDirty(Collider& collider) {
  // A collider that is not in the world has nothing to mark; it gets its shape built when it is
  // added and synced.
  if (collider.record_ != nullptr) collider.record_->dirty = true;
}

float PhysicsWorld::SprungMass(const WheelCollider& wheel) const { return wheelSolver_->SprungMass(wheel, wheels_); }

void PhysicsWorld::Attach(ColliderRecord& collider, BodyRecord& host) {
  collider.host = &host;
  // The collider remembers its place among the members, so that Detach can take it out without a
  // search.
  collider.memberIndex = host.members.size();
  host.members.push_back(&collider);
  // A trigger is no part of the body's shape, so the body need not be rebuilt for it. The same
  // holds in Detach.
  if (!collider.builtTrigger) host.dirty = true;
}

void PhysicsWorld::Detach(ColliderRecord& collider) {
  BodyRecord& host = *collider.host;
  auto& members = host.members;
  if (collider.memberIndex < members.size() && members[collider.memberIndex] == &collider) {
    // The last member fills the gap and takes over the index, as in RemoveAt.
    members[collider.memberIndex] = members.back();
    members[collider.memberIndex]->memberIndex = collider.memberIndex;
    members.pop_back();
  }
  if (collider.childIndex >= 0 && collider.childIndex < static_cast<int>(host.children.size()) &&
      host.children[collider.childIndex] == &collider) {
    // The slot is emptied rather than erased, so the child indices of the others stay right until
    // the body is rebuilt. Code that walks the children must therefore expect null.
    host.children[collider.childIndex] = nullptr;
  }
  if (!collider.builtTrigger) host.dirty = true;
  collider.host = nullptr;
  collider.childIndex = -1;
}

// ---- structure ----

void PhysicsWorld::SyncStructure() {
  // Colliders come before bodies: finding a new home or shape marks the body dirty, and the loop
  // below then rebuilds it once, however many of its colliders changed.
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncColliderHome(*colliders_[i]);
  for (auto& record : bodies_) {
    const int layer = record->owner->GameObject().Layer();
    if (layer != record->layer) {
      // Both the old and the new layer count as changed, since leaving one can end pairs and
      // entering the other can make them.
      changedLayers_ |= LayerBit(layer) | LayerBit(record->layer);
      record->layer = layer;
      // A body's own layer counts only while it has no solid collider; otherwise the layers of its
      // children decide what it meets.
      if (record->children.empty()) record->layers = LayerBit(layer);
    }
    if (record->dirty) {
      RebuildBody(*record);
    } else {
      SyncChildPlacement(*record);
    }
  }
  if (changedLayers_ != 0) RefreshChangedLayers();
  // Old shapes may be freed only now, when the bodies whose compounds still pointed at them have
  // been rebuilt without them.
  graveyard_.clear();
}

// Brings one collider up to date: its layer, the body it belongs to and its shape. In the usual
// case, with nothing changed, it leaves early and touches nothing in Bullet.
void PhysicsWorld::SyncColliderHome(ColliderRecord& record) {
  Collider& collider = *record.owner;
  const Transform& transform = *record.transform;
  const int layer = record.object->Layer();
  if (layer != record.layer) {
    changedLayers_ |= LayerBit(layer) | LayerBit(record.layer);
    record.layer = layer;
  }
  BodyRecord* host = record.host;
  // Looking for the body means walking up the hierarchy, so it is done only when the answer can
  // differ: its body was removed, some body came or went, or the ancestors changed.
  if (record.rehome || record.homeEpoch != bodyEpoch_ || !SameChain(record.chain, transform)) {
    Rigidbody* body = collider.AttachedRigidbody();
    host = body != nullptr ? body->record_ : nullptr;
    record.homeEpoch = bodyEpoch_;
    TakeChain(record.chain, transform);
  }
  // Shapes are built from sizes, so a mirrored object with a scale of (-2, 1, 1) gets the same
  // shape as one with (2, 1, 1).
  const glm::vec3 scale = glm::abs(transform.LossyScale());
  const bool trigger = collider.IsTrigger();
  const bool rebuild = record.dirty || scale != record.builtScale || trigger != record.builtTrigger;
  if (!rebuild && host == record.host && !record.rehome) return;

  // Taken out of its old home before the shape and the trigger flag change: Detach goes by the
  // flag as built to decide whether the old body loses a part. A solid collider that turns into a
  // trigger thus still marks its host dirty.
  if (record.host != nullptr) Detach(record);
  DetachStandalone(record);
  if (rebuild) {
    // The old shape may still be part of a host's compound, so it is kept alive until the end of
    // the sync.
    if (record.shape != nullptr) graveyard_.push_back(std::move(record.shape));
    record.shape = collider.BuildShape(scale);
    if (record.shape != nullptr) record.shape->setUserPointer(&record);
    record.builtScale = scale;
    record.builtTrigger = trigger;
    record.builtCenter = collider.Center();
    // Cleared even when BuildShape gives nothing, as for a mesh without vertices; otherwise the
    // build and its warning would be repeated at each sync.
    record.dirty = false;
  }
  record.rehome = false;
  if (host != nullptr) Attach(record, *host);
  // A solid collider with a body lives on inside that body's shape. A trigger needs its own object
  // even on a body, because the no-response flag belongs to a whole Bullet object and not to a
  // child shape.
  if (record.shape == nullptr || (host != nullptr && !trigger)) return;
  AddStandalone(record);
}

void PhysicsWorld::AddStandalone(ColliderRecord& record) {
  Collider& collider = *record.owner;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setUserIndex(static_cast<int>(ObjectKind::Standalone));
  object->setUserPointer(&record);
  // With this flag Bullet still finds the contacts of a trigger but does not push anything apart.
  int flags = record.builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  int group = btBroadphaseProxy::StaticFilter;
  // All groups but the static one, so static geometry is never paired with itself. A trigger on a
  // body gets the kinematic group instead and can meet static colliders.
  int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
  if (record.host != nullptr) {
    // Rides on its body: moved every step, never put to sleep.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object->setActivationState(DISABLE_DEACTIVATION);
    group = btBroadphaseProxy::KinematicFilter;
    mask = btBroadphaseProxy::AllFilter;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    // As Bullet keeps its own static bodies: asleep, so that a pile of sleeping bodies on it is not
    // tested again every step; a move of it wakes what it touches.
    object->setActivationState(ISLAND_SLEEPING);
  }
  object->setCollisionFlags(flags);
  object->setFriction(collider.Material().friction);
  object->setRestitution(collider.Material().bounciness);
  // The pose given to Bullet is remembered, so that SyncStandalonePoses touches the object only
  // once it really moves.
  record.standalonePose = ColliderPose(collider);
  object->setWorldTransform(record.standalonePose);
  bullet_->world.addCollisionObject(object.get(), group, mask);
  record.standalone = std::move(object);
}

void PhysicsWorld::SyncChildPlacement(BodyRecord& record) {
  // Colliders on the body's own object keep their place (their centre marks them dirty); those on
  // objects below it may have been moved by code or animation.
  if (!record.childrenBelow) return;
  const Rigidbody& owner = *record.owner;
  const SceneObject& object = owner.GameObject();
  // Child poses are held relative to the centre of mass. Taking the inverse of the body's current
  // scene pose means that moving the whole body leaves them unchanged, and only a move against the
  // body shows up.
  const btTransform inverse = BodyPose(owner, record.transform->Position(), record.transform->Rotation()).inverse();
  bool moved = false;
  for (auto* child : record.children) {
    if (child == nullptr || child->object == &object) continue;
    const btTransform local = inverse * ColliderPose(*child->owner);
    if (SameTransform(local, child->childTransform)) continue;
    child->childTransform = local;
    // The compound's box is not refreshed per child (the false below); it is worked out once after
    // the loop.
    moved = true;
    if (record.compound != nullptr) {
      record.compound->updateChildTransform(child->childIndex, local, false);
    } else {
      // A body that uses its single shape directly has nowhere to put an offset. The rebuild gives
      // it a compound.
      record.dirty = true;
    }
  }
  if (!moved) return;
  if (record.dirty) {
    RebuildBody(record);
    return;
  }
  record.compound->recalculateLocalAabb();
  // Bullet does not refresh the box of a sleeping body here, so without waking it the pair search
  // would go on using the old extent.
  if (record.inWorld) record.body->activate(true);
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
  Rigidbody& owner = *record.owner;
  if (record.inWorld) {
    // Bullet sorts a body by mass and flags when it is added, so it has to leave the world before
    // they change and be added again at the end.
    bullet_->world.removeRigidBody(record.body.get());
    record.inWorld = false;
  }
  const btTransform pose = BodyPose(owner, owner.Transform().Position(), owner.Transform().Rotation());
  const btTransform inverse = pose.inverse();
  record.children.clear();
  for (auto* member : record.members) {
    if (!member->builtTrigger && member->shape != nullptr) record.children.push_back(member);
  }
  // Removing members shuffles their list, so the children are ordered by id. This keeps the first
  // child, whose material the whole body takes, and the child indices independent of that
  // shuffling.
  std::sort(record.children.begin(), record.children.end(),
            [](const ColliderRecord* a, const ColliderRecord* b) { return a->id < b->id; });
  record.layers = 0;
  record.childrenBelow = false;
  for (std::size_t i = 0; i < record.children.size(); ++i) {
    ColliderRecord& child = *record.children[i];
    child.childTransform = inverse * ColliderPose(*child.owner);
    child.childIndex = static_cast<int>(i);
    record.layers |= LayerBit(child.layer);
    record.childrenBelow |= child.object != &owner.GameObject();
  }
  if (record.children.empty()) record.layers = LayerBit(record.layer);

  // A body of one collider in its own place uses that shape as it is: Bullet's pair tests are
  // cheaper without the compound around it.
  btCollisionShape* shape = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  // The child must sit exactly on the centre of mass without a turn. A box centred at (0, 0.5, 0)
  // on an unscaled object fits when the body's centre of mass is (0, 0.5, 0) too; with one at the
  // origin the offset is 0.5 and a compound is needed.
  if (record.children.size() == 1 && SameTransform(record.children.front()->childTransform, btTransform::getIdentity())) {
    record.children.front()->childTransform = btTransform::getIdentity();
    shape = record.children.front()->shape.get();
  } else {
    compound = std::make_unique<btCompoundShape>(true);
    for (auto* child : record.children) compound->addChildShape(child->childTransform, child->shape.get());
    shape = compound.get();
  }

  const bool kinematic = owner.isKinematic_;
  const float mass = kinematic ? 0.0f : owner.mass_;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (record.children.empty()) {
      // A compound without children has no extent to derive an inertia from, and a zero inertia
      // would keep the body from turning. At 10 kg this gives 1 on each axis.
      inertia.setValue(mass * kDefaultInertiaPerKilogram, mass * kDefaultInertiaPerKilogram,
                       mass * kDefaultInertiaPerKilogram);
    } else {
      shape->calculateLocalInertia(mass, inertia);
    }
  }
  btRigidBody& body = *record.body;
  body.setCollisionShape(shape);
  body.setMassProps(mass, inertia);
  body.updateInertiaTensor();
  body.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the step between this pose and the world pose.
  // Setting both to the same value keeps a rebuild from looking like a move.
  body.setInterpolationWorldTransform(pose);
  // Frees the old compound, so it must come after the body was given its new shape. When the
  // single shape is used directly, this leaves the pointer null, which SyncChildPlacement tests
  // for.
  record.compound = std::move(compound);

  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  // A kinematic body has no mass (Bullet then calls it static), yet it must stay in the list of moving
  // bodies so that Bullet derives its velocity from the poses it is given.
  if (kinematic) flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (kinematic != record.builtKinematic) {
    if (kinematic) {
      // A kinematic body moves only as it is told; what code sets from now on is what it has.
      owner.velocity_ = glm::vec3(0.0f);
      owner.angularVelocity_ = glm::vec3(0.0f);
    } else {
      // Bullet gave the kinematic body the velocity of its moves; a freed body starts from what code
      // last set (zero unless it set something).
      body.setLinearVelocity(ToBullet(owner.velocity_));
      body.setAngularVelocity(ToBullet(owner.angularVelocity_));
    }
  }
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The plain setter does not leave the state that disables sleeping, so a body that was
    // kinematic until now has to be forced out of it.
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  if (!record.children.empty()) {
    // Bullet knows one friction and one restitution per body, so the collider with the lowest id
    // speaks for all of them. A body without colliders keeps its earlier values.
    const PhysicMaterial& material = record.children.front()->owner->Material();
    body.setFriction(material.friction);
    body.setRestitution(material.bounciness);
  }
  record.builtKinematic = kinematic;
  // All bits set serves as a mark for not yet applied, so that the next SyncPosesIn finds a
  // difference and sets the factors anew.
  record.builtConstraints = ~0u;
  if (kinematic) {
    bullet_->world.addRigidBody(&body, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
  } else {
    bullet_->world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  // Bullet sets its own gravity on a body it adds; ours is applied at the next poses-in.
  record.builtUseGravity = !owner.useGravity_;
  record.inWorld = true;
  record.dirty = false;
  // Forgets the last known pose, so the next SyncPosesIn hands over the transform even if it has
  // not changed.
  record.written = false;
}

void PhysicsWorld::DetachStandalone(ColliderRecord& record) {
  if (record.standalone == nullptr) return;
  // Bullet's world keeps a bare pointer to the object, so it is taken out before it is freed.
  bullet_->world.removeCollisionObject(record.standalone.get());
  record.standalone.reset();
}

void PhysicsWorld::RefreshChangedLayers() {
  // The set is taken over and cleared first; the loops below work on the copy.
  const std::uint32_t changed = changedLayers_;
  changedLayers_ = 0;
  // Only objects on a changed layer can have their pairs made or unmade; they are put back into the
  // broad phase and the bodies among them woken, so that one resting on a pair now ignored falls.
  for (auto& record : bodies_) {
    // The body's own layer is included even if it has children, which is broader than the set
    // stored for the filter; at worst a body is refreshed without need.
    std::uint32_t layers = LayerBit(record->layer);
    for (auto* child : record->children) {
      if (child != nullptr) layers |= LayerBit(child->layer);
    }
    if (!record->children.empty()) {
      // A child may have changed its layer without a rebuild of the body, so the stored set is
      // made again. This must happen before the refresh, because the filter reads it when the
      // pairs are made.
      record->layers = 0;
      for (auto* child : record->children) {
        if (child != nullptr) record->layers |= LayerBit(child->layer);
      }
    }
    if ((layers & changed) == 0) continue;
    if (!record->inWorld) continue;
    // Takes the object out of the broad phase and puts it back, so that its pairs are found anew
    // and pass through LayerFilter under the new rules.
    bullet_->world.refreshBroadphaseProxy(record->body.get());
    if (!record->builtKinematic) record->body->activate(true);
  }
  for (auto& record : colliders_) {
    if (record->standalone == nullptr || (LayerBit(record->layer) & changed) == 0) continue;
    bullet_->world.refreshBroadphaseProxy(record->standalone.get());
    if (record->host != nullptr && !record->host->builtKinematic && record->host->inWorld) {
      record->host->body->activate(true);
    }
  }
}

void PhysicsWorld::WakeHostOf(ColliderRecord& record) {
  BodyRecord* host = record.host;
  // Without a host the collider is static, and a kinematic host does not sleep, so in both cases
  // there is nothing to wake.
  if (host != nullptr && host->inWorld && !host->builtKinematic) host->body->activate(true);
}

// ---- joints ----

void PhysicsWorld::SyncJoints(float deltaSeconds) {
  auto bodyFor = [](Rigidbody* body) -> BodyRecord* { return body != nullptr ? body->record_ : nullptr; };
  for (auto& owned : joints_) {
    JointRecord& record = *owned;
    if (record.broken) continue;
    FixedJoint& joint = *record.owner;
    BodyRecord* a = bodyFor(joint.GameObject().GetComponent<Rigidbody>());
    Rigidbody* connected = joint.connected_.Get();
    BodyRecord* b = bodyFor(connected);
    // A connected body that is out of the world holds nothing; neither does a joint without a body.
    if (a == nullptr || (connected != nullptr && b == nullptr) || a == b) {
      RemoveConstraint(record);
      continue;
    }
    // The constraint refers to two particular bodies, so a change of either needs a new one. A
    // joint whose other body comes back later is picked up here as well.
    if (record.constraint == nullptr || record.dirty || record.a != a || record.b != b) {
      RemoveConstraint(record);
      const btTransform poseA = a->body->getWorldTransform();
      // The pose of the first body as seen from the second, which makes the present arrangement
      // the one to be held. With A at x = 3 and B at x = 1, both unrotated, the frame lies at x =
      // 2. Without a second body it is the world pose.
      const btTransform frameInB = b != nullptr ? b->body->getWorldTransform().inverse() * poseA : poseA;
      btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
      record.constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, btTransform::getIdentity(), frameInB);
      // The true switches off collisions between the two linked bodies, which would otherwise push
      // against the joint where they overlap.
      bullet_->world.addConstraint(record.constraint.get(), true);
      record.a = a;
      record.b = b;
      // Both bodies list the joint, so that removing either one can drop the constraint before
      // Bullet's body is freed.
      a->joints.push_back(&record);
      if (b != nullptr) b->joints.push_back(&record);
      record.dirty = false;
    }
    // Bullet measures the impulse of one step; the force times the step is the same limit.
    const float force = joint.breakForce_;
    // A break force of 1000 with a step of 0.02 s gives a limit of 20. It is set at each step
    // because both the force and the step may change; a force that is not finite means a joint
    // that does not break.
    record.constraint->setBreakingImpulseThreshold(std::isfinite(force) ? force * deltaSeconds : SIMD_INFINITY);
  }
}

void PhysicsWorld::RemoveConstraint(JointRecord& record) {
  // Lets callers remove without asking first whether the joint was ever built.
  if (record.constraint == nullptr) return;
  bullet_->world.removeConstraint(record.constraint.get());
  record.constraint.reset();
  for (BodyRecord* body : {record.a, record.b}) {
    // Taking the record out of both lists is also what ends the loop in Remove(Rigidbody&), which
    // runs until the body's list is empty.
    if (body != nullptr) std::erase(body->joints, &record);
  }
  record.a = nullptr;
  record.b = nullptr;
}

void PhysicsWorld::BreakJoints() {
  std::vector<Ref<FixedJoint>> broken;
  for (auto& record : joints_) {
    // Bullet disables a constraint when its impulse goes over the threshold, which is how a break
    // shows here.
    if (record->constraint == nullptr || record->constraint->isEnabled()) continue;
    RemoveConstraint(*record);
    // The record stays in the list until the component is removed; the mark keeps SyncJoints from
    // building the constraint again in the meantime.
    record->broken = true;
    broken.emplace_back(record->owner);
  }
  // Callbacks run only after the search is over, because they may add or remove joints and so
  // change the list being walked.
  for (const auto& joint : broken) {
    if (!joint) continue;
    const float force = joint->breakForce_;
    SceneObject& object = joint->GameObject();
    // The recipients are fixed before the first call, as a callback may add or remove components
    // of the object. Those destroyed or disabled by an earlier callback are skipped below.
    std::vector<Ref<Behaviour>> recipients;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      if (auto* behaviour = ComponentCast<Behaviour>(&object.ComponentAt(i))) recipients.emplace_back(behaviour);
    }
    for (const auto& recipient : recipients) {
      Behaviour* behaviour = recipient.Get();
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
      CallGuarded([&] { behaviour->OnJointBreak(force); }, behaviour);
    }
    // A callback may have destroyed the joint already, so the handle is asked again.
    if (joint) Destroy(*joint);
  }
}

// ---- poses ----

void PhysicsWorld::SyncPosesIn(float deltaSeconds) {
  // A ray query passes 0: poses, gravity and constraints are brought up to date, but a dynamic
  // body's queued forces wait for a real step and no drag is applied.
  const bool stepping = deltaSeconds > 0.0f;
  for (auto& owned : bodies_) {
    BodyRecord& record = *owned;
    if (!record.inWorld) continue;
    Rigidbody& owner = *record.owner;
    btRigidBody& body = *record.body;
    const Transform& transform = *record.transform;
    // The world's gravity is compared only for bodies that use it, so changing it does not touch
    // the others.
    if (owner.useGravity_ != record.builtUseGravity || (owner.useGravity_ && gravity_ != record.builtGravity)) {
      if (owner.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(gravity_));
      } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
      }
      record.builtUseGravity = owner.useGravity_;
      record.builtGravity = gravity_;
    }
    const RigidbodyConstraints constraints = owner.constraints_;
    if (static_cast<std::uint32_t>(constraints) != record.builtConstraints) {
      body.setLinearFactor(FactorsFor(constraints, RigidbodyConstraints::FreezePositionX,
                                      RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
      body.setAngularFactor(FactorsFor(constraints, RigidbodyConstraints::FreezeRotationX,
                                       RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
      record.builtConstraints = static_cast<std::uint32_t>(constraints);
    }
    const glm::vec3 position = record.movePosition.value_or(transform.Position());
    const glm::quat rotation = record.moveRotation.value_or(transform.Rotation());
    if (record.builtKinematic) {
      // Only the world pose is set, not the interpolation pose. Bullet takes the difference over
      // the step as the body's velocity, so it pushes others as a moving thing would.
      body.setWorldTransform(BodyPose(owner, position, rotation));
      // Forces and velocities mean nothing to a body that only follows its poses; what was queued
      // is dropped, so it cannot act later if the body is freed.
      record.pending = {};
      continue;
    }
    // The transform is compared with what physics last wrote or read. A difference means that
    // other code moved the object, and the body follows it; otherwise Bullet's own pose stands.
    const bool moved = !record.written || record.movePosition || record.moveRotation ||
                       position != record.writtenPosition || rotation != record.writtenRotation;
    if (moved) {
      const btTransform pose = BodyPose(owner, position, rotation);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      // Where it is now, so that a body put to sleep right after is not taken as moved again.
      record.writtenPosition = position;
      record.writtenRotation = rotation;
      record.written = true;
    }
    record.movePosition.reset();
    record.moveRotation.reset();
    if (!stepping) continue;
    ApplyPending(record);
    if (!body.isActive()) continue;
    // Bullet's factors only scale forces and impulses; a velocity set by code must lose the frozen
    // axes too.
    if (constraints != RigidbodyConstraints::None) {
      body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
      body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    }
    // Drag takes a share of the velocity per step: 0.5 at 0.02 s leaves 0.99 of it. The lower
    // bound matters for large values: 60 at 0.02 s would give -0.2 and turn the motion round, so
    // the body stops instead.
    if (owner.drag_ > 0.0f) body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1.0f - deltaSeconds * owner.drag_));
    if (owner.angularDrag_ > 0.0f) {
      body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1.0f - deltaSeconds * owner.angularDrag_));
    }
    // The velocity with which the body enters the solver, after queued changes and drag but before
    // gravity and contacts alter it.
    record.preStepVelocity = FromBullet(body.getLinearVelocity());
  }
  SyncStandalonePoses();
}

void PhysicsWorld::ApplyPending(BodyRecord& record) {
  PendingMotion& pending = record.pending;
  if (!pending.any) return;
  btRigidBody& body = *record.body;
  const float mass = record.owner->mass_;
  // Set velocities go in before the impulses, so that a change queued in the same step adds to
  // them. Setting 2 along x and queueing a change of 1 ends at 3.
  if (pending.velocity) body.setLinearVelocity(ToBullet(*pending.velocity));
  if (pending.angularVelocity) body.setAngularVelocity(ToBullet(*pending.angularVelocity));
  // The parts given per unit of mass are multiplied by it here, because Bullet divides by it
  // again. An acceleration of 5 on a 4 kg body becomes a force of 20.
  body.applyCentralForce(ToBullet(pending.force + pending.acceleration * mass));
  // Per-mass torques scale with the mass alone and still depend on the body's shape. Angular
  // accelerations go through the inertia, so their result does not.
  body.applyTorque(ToBullet(pending.torque + pending.torquePerMass * mass) +
                   InertiaTimes(body, ToBullet(pending.angularAcceleration)));
  body.applyCentralImpulse(ToBullet(pending.impulse + pending.velocityChange * mass));
  body.applyTorqueImpulse(ToBullet(pending.angularImpulse + pending.angularImpulsePerMass * mass) +
                          InertiaTimes(body, ToBullet(pending.angularVelocityChange)));
  // Sleep outweighs everything else queued for this step: the speeds are zeroed and the forces
  // just added are cleared, so nothing is left over for the moment it wakes.
  if (pending.sleep) {
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.setActivationState(ISLAND_SLEEPING);
  } else {
    // Bullet does not integrate a sleeping body, so a force on it would be lost without this.
    body.activate(true);
  }
  pending = {};
}

void PhysicsWorld::SyncStandalonePoses() {
  for (auto& owned : colliders_) {
    ColliderRecord& record = *owned;
    if (record.standalone == nullptr) continue;
    const btTransform pose = ToBullet(record.transform->TransformPoint(record.owner->Center()), record.transform->Rotation());
    if (ExactlySame(pose, record.standalonePose)) continue;
    record.standalonePose = pose;
    record.standalone->setWorldTransform(pose);
    // A trigger on a body never sleeps, so Bullet refreshes its box by itself, and nothing rests
    // on it.
    if (record.host != nullptr) continue;
    // A static collider moved by code: its box is not refreshed by Bullet while it sleeps, and what
    // rests on it must notice.
    bullet_->world.updateSingleAabb(record.standalone.get());
    partnerScratch_.clear();
    contacts_->PartnersOf(record, partnerScratch_);
    for (auto* partner : partnerScratch_) WakeHostOf(*partner);
  }
}

void PhysicsWorld::SyncPosesOut() {
  for (auto& owned : bodies_) {
    BodyRecord& record = *owned;
    if (!record.inWorld) continue;
    Rigidbody& owner = *record.owner;
    btRigidBody& body = *record.body;
    if (record.builtKinematic) {
      Transform& transform = *record.transform;
      if (record.movePosition || record.moveRotation) {
        // A requested move reaches the transform only after the step, so that Bullet first carries
        // the body there with a velocity. An axis group that was not requested keeps the
        // transform's present value.
        transform.SetPositionAndRotation(record.movePosition.value_or(transform.Position()),
                                         record.moveRotation.value_or(transform.Rotation()));
      }
      record.movePosition.reset();
      record.moveRotation.reset();
      record.preStepVelocity = FromBullet(body.getLinearVelocity());
      record.writtenPosition = transform.Position();
      record.writtenRotation = transform.Rotation();
      record.written = true;
      continue;
    }
    // A sleeping body has not moved since its pose was last written or taken.
    if (record.written && !body.isActive()) continue;
    Transform& transform = *record.transform;
    const btTransform& pose = body.getWorldTransform();
    const glm::quat rotation = FromBullet(pose.getRotation());
    // The inverse of BodyPose: from the centre of mass back to the object's origin, with the
    // offset turned by the new rotation.
    transform.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * owner.centerOfMass_, rotation);
    // Read back rather than taken from Bullet: the transform may round the values on their way
    // through its parent. The next SyncPosesIn compares exactly, and a rounding difference would
    // look like a move by code.
    record.writtenPosition = transform.Position();
    record.writtenRotation = transform.Rotation();
    record.written = true;
  }
}

// ---- contacts ----

void PhysicsWorld::DispatchContacts() {
  contacts_->Collect(bullet_->dispatcher);
  // Callbacks may add and remove colliders; the rounds of this step stay as they were collected and
  // each names its colliders by handle and id, so one that left (or left and came back) in between
  // is passed over.
  const auto changes = contacts_->Changes();
  const auto points = contacts_->Points();
  for (const auto& change : changes) {
    const Collider* a = change.a.Get();
    const Collider* b = change.b.Get();
    // The ids catch a collider that was removed and added again: its handle still resolves, but
    // its record is new and the collected contact is not its own.
    if (a == nullptr || b == nullptr || a->record_ == nullptr || b->record_ == nullptr || a->record_->id != change.idA ||
        b->record_->id != change.idB) {
      continue;
    }
    DeliverRound(change.a, change.b, static_cast<int>(change.phase), change.trigger, change.relativeVelocity,
                 change.impulse, points.data() + change.firstPoint, change.pointCount);
  }
}

void PhysicsWorld::DeliverRound(const Ref<Collider>& aRef, const Ref<Collider>& bRef, int phase, bool trigger,
                                glm::vec3 relativeVelocity, glm::vec3 impulse, const ContactPoint* points,
                                std::size_t pointCount) {
  // While the world is being torn down, objects are removed in bulk and no exits are reported.
  if (world_.IsShuttingDown()) return;
  Collider* a = aRef.Get();
  Collider* b = bRef.Get();
  if (a == nullptr || b == nullptr) return;
  Collision collision;
  // Trigger callbacks get the other collider alone, so the collision is left empty for them.
  if (!trigger) {
    collision.collider = b;
    collision.rigidbody = b->AttachedRigidbody();
    collision.relativeVelocity = relativeVelocity;
    collision.impulse = impulse;
    collision.contacts.assign(points, points + pointCount);
  }
  DeliverTo(*a, *b, trigger, phase, collision);
  // The first side's callbacks may have destroyed either collider, so both are looked up again
  // before the second side is told.
  a = aRef.Get();
  b = bRef.Get();
  if (a == nullptr || b == nullptr) return;
  // The same collision seen from the other side: vectors change sign and each point swaps its two
  // colliders. A normal of (0, 1, 0) for one is (0, -1, 0) for the other.
  if (!trigger) {
    collision.collider = a;
    collision.rigidbody = a->AttachedRigidbody();
    collision.relativeVelocity = -relativeVelocity;
    collision.impulse = -impulse;
    for (auto& contact : collision.contacts) {
      contact.normal = -contact.normal;
      std::swap(contact.thisCollider, contact.otherCollider);
    }
  }
  DeliverTo(*b, *a, trigger, phase, collision);
}

void PhysicsWorld::DeliverTo(Collider& self, Collider& other, bool trigger, int phase, const Collision& collision) {
  // Both the collider's own object and the one holding its body are told. If they are the same
  // object, the second entry stays null, so no behaviour is called twice.
  SceneObject* objects[2] = {&self.GameObject(), nullptr};
  if (Rigidbody* body = self.AttachedRigidbody(); body != nullptr && &body->GameObject() != objects[0]) {
    objects[1] = &body->GameObject();
  }
  std::vector<Ref<Behaviour>> recipients;
  for (auto* object : objects) {
    if (object == nullptr) continue;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
      auto* behaviour = ComponentCast<Behaviour>(&object->ComponentAt(i));
      // Colliders are behaviours too but have no use for these calls, so they are left out.
      if (behaviour != nullptr && ComponentCast<Collider>(behaviour) == nullptr) recipients.emplace_back(behaviour);
    }
  }
  const Ref<Collider> otherRef(&other);
  for (const auto& recipient : recipients) {
    Behaviour* behaviour = recipient.Get();
    if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
    // A callback may have destroyed the other collider; there is nothing left to name then.
    if (!otherRef) return;
    CallGuarded(
        [&] {
          // The phase travels as an int because the header does not need the tracker's type; it
          // must be one of the three values of Phase.
          switch (static_cast<Phase>(phase)) {
            case Phase::Enter: trigger ? behaviour->OnTriggerEnter(other) : behaviour->OnCollisionEnter(collision); break;
            case Phase::Stay: trigger ? behaviour->OnTriggerStay(other) : behaviour->OnCollisionStay(collision); break;
            case Phase::Exit: trigger ? behaviour->OnTriggerExit(other) : behaviour->OnCollisionExit(collision); break;
          }
        },
        behaviour);
  }
}

// ---- queries and settings ----

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
  const float length = glm::length(direction);
  // Written as a negation so that a value that is not a number is refused along with zero and
  // negative distances.
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float distance = std::isfinite(maxDistance) ? maxDistance : kMaxRayDistance;
  // A query may come between two steps, after code has moved or added things. The syncs and the
  // box update let the ray see the scene as it is now.
  SyncStructure();
  SyncPosesIn(0.0f);
  bullet_->world.updateAabbs();
  const glm::vec3 end = origin + direction / length * distance;
  LayeredRayCallback callback(layerMask, hitTriggers);
  bullet_->world.rayTest(ToBullet(origin), ToBullet(end), callback);
  if (callback.hit == nullptr) return std::nullopt;
  RaycastHit hit;
  // Bullet reports the hit as a part of the whole ray: 0.25 on a ray of 10 is a distance of 2.5.
  // The direction is divided by its length for the end point as well, so its length does not
  // affect the range.
  hit.distance = callback.m_closestHitFraction * distance;
  hit.point = origin + direction / length * hit.distance;
  hit.normal = glm::normalize(FromBullet(callback.normal));
  hit.collider = callback.hit->owner;
  return hit;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  bullet_->world.setGravity(ToBullet(gravity));
  // A sleeping body would not notice the new pull. The bodies' own gravity is replaced at the next
  // SyncPosesIn, which finds the stored value out of date.
  for (auto& record : bodies_) {
    if (record->inWorld && !record->builtKinematic) record->body->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // LayerBit gives 0 for a layer out of range, and this must be tested before the layers are used
  // as indices below.
  if (LayerBit(layer1) == 0 || LayerBit(layer2) == 0) {
    Console::Error(kBadLayerMessage + std::to_string(layer1) + " and " + std::to_string(layer2));
    return;
  }
  const std::uint32_t before = layerMasks_[layer1];
  if (ignore) {
    // Both rows are changed together, so the matrix stays symmetric and it does not matter which
    // layer is asked first. Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
    layerMasks_[layer1] &= ~LayerBit(layer2);
    layerMasks_[layer2] &= ~LayerBit(layer1);
  } else {
    layerMasks_[layer1] |= LayerBit(layer2);
    layerMasks_[layer2] |= LayerBit(layer1);
  }
  // Because of the symmetry one row tells whether anything changed. The pairs themselves are
  // refreshed at the next sync, and repeating a setting costs nothing there.
  if (layerMasks_[layer1] != before) changedLayers_ |= LayerBit(layer1) | LayerBit(layer2);
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  if (LayerBit(layer1) == 0 || LayerBit(layer2) == 0) return true;
  return (layerMasks_[layer1] & LayerBit(layer2)) != 0;
}

bool PhysicsWorld::LayerSetsCollide(std::uint32_t layers1, std::uint32_t layers2) const {
  // Visits the set bits from the lowest up, as rest & (rest - 1) clears the lowest one: 1010 in
  // binary gives layer 1, then 1000 gives layer 3, then nothing is left. An empty set collides
  // with nothing.
  for (std::uint32_t rest = layers1; rest != 0; rest &= rest - 1) {
    const int layer = std::countr_zero(rest);
    if ((layerMasks_[layer] & layers2) != 0) return true;
  }
  return false;
}

}  // namespace Engine
