#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include "engine/core/console.h"
#include "engine/physics/bullet_state.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {

// Points this far apart still count as touching, so a resting body does not flicker between enter
// and exit as the solver lets it hover by a hair.
constexpr float kContactOffset = 0.01f;
// Rays asked to go on for ever stop here: Bullet needs an end point.
constexpr float kMaxRayDistance = 1.0e5f;
// Inertia of a body with no collider, per kilogram: that of a 1 m sphere, near enough.
constexpr float kDefaultInertiaPerKilogram = 0.1f;
const std::string kBadLayerMessage = "Physics: layers must be 0 to 31, got ";

std::uint32_t LayerBit(int layer) {
  return layer >= 0 && layer < Physics::kLayerCount ? 1u << layer : 0u;
}

ObjectKind KindOf(const btCollisionObject* object) { return static_cast<ObjectKind>(object->getUserIndex()); }

// The collider a contact or a ray hit names: a body's compound child or a standalone collider.
ColliderRecord* Identify(const btCollisionObject* object, int childIndex) {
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

struct ObjectFacts {
  int layer = 0;
  BodyRecord* body = nullptr;  // the body itself, or the one a trigger rides on
};

ObjectFacts Describe(const btCollisionObject* object) {
  switch (KindOf(object)) {
    case ObjectKind::Body: {
      auto* body = static_cast<BodyRecord*>(object->getUserPointer());
      return {body->layer, body};
    }
    case ObjectKind::Standalone: {
      auto* collider = static_cast<ColliderRecord*>(object->getUserPointer());
      return {collider->layer, collider->host};
    }
    case ObjectKind::None:
      break;
  }
  return {};
}

const PhysicsWorld* gStepping = nullptr;

// Layers of two compound children (a car's wheels against the ground under one car body).
bool ChildPairAllowed(const btCollisionShape* shape0, const btCollisionShape* shape1) {
  auto* a = static_cast<const ColliderRecord*>(shape0->getUserPointer());
  auto* b = static_cast<const ColliderRecord*>(shape1->getUserPointer());
  if (gStepping == nullptr || a == nullptr || b == nullptr) return true;
  return gStepping->LayersCollide(a->layer, b->layer);
}

// Static geometry never meets static geometry, a trigger never meets its own body, and the layer
// matrix decides the rest.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const PhysicsWorld& physics) : physics_(physics) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const ObjectFacts a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const ObjectFacts b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a.body == nullptr && b.body == nullptr) return false;
    if (a.body != nullptr && a.body == b.body) return false;
    return physics_.LayersCollide(a.layer, b.layer);
  }

 private:
  const PhysicsWorld& physics_;
};

class LayeredRayCallback : public btCollisionWorld::RayResultCallback {
 public:
  LayeredRayCallback(std::uint32_t mask, bool hitTriggers) : mask_(mask), hitTriggers_(hitTriggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (KindOf(object) != ObjectKind::Standalone) return KindOf(object) == ObjectKind::Body;
    return Accepts(static_cast<const ColliderRecord*>(object->getUserPointer()));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* record = Identify(result.m_collisionObject, child);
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

btTransform ColliderPose(const Collider& collider) {
  const Transform& transform = collider.Transform();
  return ToBullet(transform.TransformPoint(collider.Center()), transform.Rotation());
}

btTransform BodyPose(const Rigidbody& body, glm::vec3 position, glm::quat rotation) {
  return ToBullet(position + rotation * body.CenterOfMass(), rotation);
}

bool SameTransform(const btTransform& a, const btTransform& b) {
  constexpr float kEpsilon = 1e-6f;
  return (a.getOrigin() - b.getOrigin()).length2() < kEpsilon * kEpsilon &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kEpsilon;
}

btVector3 FactorsFor(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                     RigidbodyConstraints z) {
  return {HasConstraint(constraints, x) ? 0.0f : 1.0f, HasConstraint(constraints, y) ? 0.0f : 1.0f,
          HasConstraint(constraints, z) ? 0.0f : 1.0f};
}

bool HasDynamicHost(const ColliderRecord& record) {
  return record.host != nullptr && !record.host->builtKinematic;
}

glm::vec3 VelocityOf(const ColliderRecord& record) {
  return record.host != nullptr ? record.host->preStepVelocity : glm::vec3(0.0f);
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bullet_(std::make_unique<BulletState>()) {
  layerMasks_.fill(Physics::kAllLayers);
  bullet_->filter = std::make_unique<LayerFilter>(*this);
  bullet_->world.getPairCache()->setOverlapFilterCallback(bullet_->filter.get());
  bullet_->world.setGravity(ToBullet(gravity_));
  hook_ = world_.Loop().PhysicsHook.Connect([this](float delta) { Step(delta); });
}

PhysicsWorld::~PhysicsWorld() {
  // Bullet's world must let go of every object before the objects and the world itself are freed.
  for (auto* record : jointOrder_) {
    RemoveConstraint(*record);
    record->owner->registered_ = false;
  }
  for (auto* record : bodyOrder_) {
    if (record->inWorld) bullet_->world.removeRigidBody(record->body.get());
    record->owner->record_ = nullptr;
  }
  for (auto* record : colliderOrder_) {
    DetachStandalone(*record);
    record->owner->registered_ = false;
  }
}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().Extension<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::TryCurrent() {
  World* world = World::TryCurrent();
  return world != nullptr ? world->FindExtension<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::Step(float deltaSeconds) {
  SyncStructure();
  SyncJoints(deltaSeconds);
  SyncPosesIn(deltaSeconds);
  gStepping = this;
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  // One Bullet step per fixed step: the frame loop already did the fixed-step bookkeeping.
  bullet_->world.stepSimulation(deltaSeconds, 0, deltaSeconds);
  gCompoundChildShapePairCallback = nullptr;
  gStepping = nullptr;
  SyncPosesOut();
  BreakJoints();
  DispatchChanges(CollectPairs());
}

// ---- membership ----

void PhysicsWorld::Add(Rigidbody& body) {
  auto record = std::make_unique<BodyRecord>();
  record->owner = &body;
  record->layer = body.GameObject().Layer();
  BodyRecord& added = *record;
  bodies_.emplace(&body, std::move(record));
  bodyOrder_.push_back(&added);
  body.record_ = &added;
  // Made at once so that velocities and forces set right after adding reach the body; its colliders
  // join at the next sync.
  RebuildBody(added);
  added.dirty = true;
  structureDirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& body) {
  auto found = bodies_.find(&body);
  if (found == bodies_.end()) return;
  BodyRecord& record = *found->second;
  if (record.body != nullptr) {
    body.velocity_ = FromBullet(record.body->getLinearVelocity());
    body.angularVelocity_ = FromBullet(record.body->getAngularVelocity());
  }
  for (auto* joint : jointOrder_) {
    if (joint->a == &record || joint->b == &record) RemoveConstraint(*joint);
  }
  if (record.inWorld) bullet_->world.removeRigidBody(record.body.get());
  for (auto* collider : colliderOrder_) {
    if (collider->host != &record) continue;
    collider->host = nullptr;
    collider->childIndex = -1;
    collider->rehome = true;
    // A trigger riding on the body keeps its own object; it stays in the world as a static one.
    if (collider->standalone != nullptr) collider->standalone->setUserPointer(collider);
  }
  body.record_ = nullptr;
  std::erase(bodyOrder_, &record);
  bodies_.erase(found);
  structureDirty_ = true;
}

void PhysicsWorld::Add(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->owner = &collider;
  record->layer = collider.GameObject().Layer();
  ColliderRecord& added = *record;
  colliders_.emplace(&collider, std::move(record));
  colliderOrder_.push_back(&added);
  collider.registered_ = true;
  structureDirty_ = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  auto found = colliders_.find(&collider);
  if (found == colliders_.end()) return;
  ColliderRecord& record = *found->second;
  DetachStandalone(record);
  if (record.host != nullptr) {
    auto& children = record.host->children;
    if (record.childIndex >= 0 && record.childIndex < static_cast<int>(children.size()) &&
        children[record.childIndex] == &record) {
      children[record.childIndex] = nullptr;
    }
    record.host->dirty = true;
  }
  // The host's compound may still point at the shape until its rebuild at the next sync.
  if (record.shape != nullptr) graveyard_.push_back(std::move(record.shape));
  collider.registered_ = false;
  std::unique_ptr<ColliderRecord> owned = std::move(found->second);
  colliders_.erase(found);
  std::erase(colliderOrder_, owned.get());
  structureDirty_ = true;
  DropPairsOf(collider);
}

void PhysicsWorld::Add(FixedJoint& joint) {
  auto record = std::make_unique<JointRecord>();
  record->owner = &joint;
  jointOrder_.push_back(record.get());
  joints_.emplace(&joint, std::move(record));
  joint.registered_ = true;
}

void PhysicsWorld::Remove(FixedJoint& joint) {
  auto found = joints_.find(&joint);
  if (found == joints_.end()) return;
  RemoveConstraint(*found->second);
  std::erase(jointOrder_, found->second.get());
  joints_.erase(found);
  joint.registered_ = false;
}

void PhysicsWorld::MarkJointDirty(FixedJoint& joint) {
  auto found = joints_.find(&joint);
  if (found != joints_.end()) found->second->dirty = true;
}

void PhysicsWorld::MarkShapeDirty(Collider& collider) {
  auto found = colliders_.find(&collider);
  if (found != colliders_.end()) found->second->dirty = true;
}

void PhysicsWorld::MarkBodyDirty(Rigidbody& body) {
  auto found = bodies_.find(&body);
  if (found != bodies_.end()) found->second->dirty = true;
}

// ---- structure ----

void PhysicsWorld::SyncStructure() {
  for (auto* record : colliderOrder_) SyncColliderHome(*record);
  for (auto* record : bodyOrder_) {
    const int layer = record->owner->GameObject().Layer();
    if (layer != record->layer) {
      record->layer = layer;
      layersChanged_ = true;
    }
    if (record->dirty) {
      RebuildBody(*record);
      continue;
    }
    // Children moved by code or animation relative to their body.
    const btTransform inverse =
        BodyPose(*record->owner, record->owner->Transform().Position(), record->owner->Transform().Rotation()).inverse();
    bool moved = false;
    for (auto* child : record->children) {
      if (child == nullptr) continue;
      const btTransform local = inverse * ColliderPose(*child->owner);
      if (SameTransform(local, child->childTransform)) continue;
      child->childTransform = local;
      record->compound->updateChildTransform(child->childIndex, local, false);
      moved = true;
    }
    if (moved) record->compound->recalculateLocalAabb();
  }
  if (layersChanged_) RefreshAllProxies();
  graveyard_.clear();
  structureDirty_ = false;
}

void PhysicsWorld::SyncColliderHome(ColliderRecord& record) {
  Collider& collider = *record.owner;
  const int layer = collider.GameObject().Layer();
  if (layer != record.layer) {
    record.layer = layer;
    layersChanged_ = true;
  }
  BodyRecord* host = nullptr;
  if (Rigidbody* body = collider.AttachedRigidbody()) {
    auto found = bodies_.find(body);
    if (found != bodies_.end()) host = found->second.get();
  }
  const glm::vec3 scale = glm::abs(collider.Transform().LossyScale());
  const bool trigger = collider.IsTrigger();
  const bool rebuild = record.dirty || scale != record.builtScale || trigger != record.builtTrigger;
  if (!rebuild && host == record.host && !record.rehome) return;

  if (record.host != nullptr) record.host->dirty = true;
  DetachStandalone(record);
  if (rebuild) {
    if (record.shape != nullptr) graveyard_.push_back(std::move(record.shape));
    record.shape = collider.BuildShape(scale);
    if (record.shape != nullptr) record.shape->setUserPointer(&record);
    record.builtScale = scale;
    record.builtTrigger = trigger;
    record.dirty = false;
  }
  record.host = host;
  record.childIndex = -1;
  record.rehome = false;
  if (host != nullptr && !trigger) host->dirty = true;
  if (record.shape == nullptr || (host != nullptr && !trigger)) return;

  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(record.shape.get());
  object->setUserIndex(static_cast<int>(ObjectKind::Standalone));
  object->setUserPointer(&record);
  int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (host != nullptr) {
    // Rides on its body: moved every step, never put to sleep.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object->setCollisionFlags(flags);
  object->setFriction(collider.Material().friction);
  object->setRestitution(collider.Material().bounciness);
  object->setWorldTransform(ColliderPose(collider));
  bullet_->world.addCollisionObject(object.get());
  record.standalone = std::move(object);
}

void PhysicsWorld::RebuildBody(BodyRecord& record) {
  Rigidbody& owner = *record.owner;
  if (record.inWorld) {
    bullet_->world.removeRigidBody(record.body.get());
    record.inWorld = false;
  }
  const btTransform pose = BodyPose(owner, owner.Transform().Position(), owner.Transform().Rotation());
  const btTransform inverse = pose.inverse();
  auto compound = std::make_unique<btCompoundShape>(true);
  record.children.clear();
  for (auto* collider : colliderOrder_) {
    if (collider->host != &record || collider->builtTrigger || collider->shape == nullptr) continue;
    collider->childTransform = inverse * ColliderPose(*collider->owner);
    collider->childIndex = static_cast<int>(record.children.size());
    compound->addChildShape(collider->childTransform, collider->shape.get());
    record.children.push_back(collider);
  }
  const bool kinematic = owner.isKinematic_;
  const float mass = kinematic ? 0.0f : owner.mass_;
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    if (record.children.empty()) {
      inertia.setValue(mass * kDefaultInertiaPerKilogram, mass * kDefaultInertiaPerKilogram,
                       mass * kDefaultInertiaPerKilogram);
    } else {
      compound->calculateLocalInertia(mass, inertia);
    }
  }
  if (record.body == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform = pose;
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    record.body = std::make_unique<btRigidBody>(info);
    record.body->setUserIndex(static_cast<int>(ObjectKind::Body));
    record.body->setUserPointer(&record);
    record.body->setLinearVelocity(ToBullet(owner.velocity_));
    record.body->setAngularVelocity(ToBullet(owner.angularVelocity_));
  } else {
    record.body->setCollisionShape(compound.get());
    record.body->setMassProps(mass, inertia);
    record.body->setWorldTransform(pose);
    record.body->setInterpolationWorldTransform(pose);
  }
  record.compound = std::move(compound);
  btRigidBody& body = *record.body;
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  // A kinematic body has no mass (Bullet then calls it static), yet it must stay in the list of moving
  // bodies so that Bullet derives its velocity from the poses it is given.
  if (kinematic) flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  if (!record.children.empty()) {
    const PhysicMaterial& material = record.children.front()->owner->Material();
    body.setFriction(material.friction);
    body.setRestitution(material.bounciness);
  }
  record.builtKinematic = kinematic;
  bullet_->world.addRigidBody(&body);
  record.inWorld = true;
  record.dirty = false;
  record.written = false;
}

void PhysicsWorld::DetachStandalone(ColliderRecord& record) {
  if (record.standalone == nullptr) return;
  bullet_->world.removeCollisionObject(record.standalone.get());
  record.standalone.reset();
}

void PhysicsWorld::RefreshAllProxies() {
  auto& objects = bullet_->world.getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i) bullet_->world.refreshBroadphaseProxy(objects[i]);
  layersChanged_ = false;
}

// ---- joints ----

void PhysicsWorld::SyncJoints(float deltaSeconds) {
  auto bodyFor = [this](Rigidbody* body) -> BodyRecord* {
    if (body == nullptr) return nullptr;
    auto found = bodies_.find(body);
    return found != bodies_.end() ? found->second.get() : nullptr;
  };
  for (auto* record : jointOrder_) {
    if (record->broken) continue;
    FixedJoint& joint = *record->owner;
    BodyRecord* a = bodyFor(joint.GameObject().GetComponent<Rigidbody>());
    Rigidbody* connected = joint.connected_.Get();
    BodyRecord* b = bodyFor(connected);
    // A connected body that is out of the world holds nothing; neither does a joint without a body.
    if (a == nullptr || (connected != nullptr && b == nullptr) || a == b) {
      RemoveConstraint(*record);
      continue;
    }
    if (record->constraint == nullptr || record->dirty || record->a != a || record->b != b) {
      RemoveConstraint(*record);
      const btTransform poseA = a->body->getWorldTransform();
      const btTransform frameInB = b != nullptr ? b->body->getWorldTransform().inverse() * poseA : poseA;
      btRigidBody& bodyB = b != nullptr ? *b->body : btTypedConstraint::getFixedBody();
      record->constraint = std::make_unique<btFixedConstraint>(*a->body, bodyB, btTransform::getIdentity(), frameInB);
      bullet_->world.addConstraint(record->constraint.get(), true);
      record->a = a;
      record->b = b;
      record->dirty = false;
    }
    // Bullet measures the impulse of one step; the force times the step is the same limit.
    const float force = joint.breakForce_;
    record->constraint->setBreakingImpulseThreshold(std::isfinite(force) ? force * deltaSeconds : SIMD_INFINITY);
  }
}

void PhysicsWorld::RemoveConstraint(JointRecord& record) {
  if (record.constraint == nullptr) return;
  bullet_->world.removeConstraint(record.constraint.get());
  record.constraint.reset();
  record.a = nullptr;
  record.b = nullptr;
}

void PhysicsWorld::BreakJoints() {
  std::vector<Ref<FixedJoint>> broken;
  for (auto* record : jointOrder_) {
    if (record->constraint == nullptr || record->constraint->isEnabled()) continue;
    RemoveConstraint(*record);
    record->broken = true;
    broken.emplace_back(record->owner);
  }
  for (const auto& joint : broken) {
    if (!joint) continue;
    const float force = joint->breakForce_;
    SceneObject& object = joint->GameObject();
    std::vector<Ref<Behaviour>> recipients;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(&object.ComponentAt(i))) recipients.emplace_back(behaviour);
    }
    for (const auto& recipient : recipients) {
      Behaviour* behaviour = recipient.Get();
      if (behaviour == nullptr || !behaviour->IsActiveAndEnabled()) continue;
      CallGuarded([&] { behaviour->OnJointBreak(force); }, behaviour);
    }
    if (joint) Destroy(*joint);
  }
}

// ---- poses ----

void PhysicsWorld::SyncPosesIn(float deltaSeconds) {
  for (auto* record : bodyOrder_) {
    if (!record->inWorld) continue;
    Rigidbody& owner = *record->owner;
    btRigidBody& body = *record->body;
    Transform& transform = owner.Transform();
    if (owner.useGravity_) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBullet(gravity_));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
    const RigidbodyConstraints constraints = owner.constraints_;
    body.setLinearFactor(FactorsFor(constraints, RigidbodyConstraints::FreezePositionX,
                                    RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ));
    body.setAngularFactor(FactorsFor(constraints, RigidbodyConstraints::FreezeRotationX,
                                     RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ));
    const glm::vec3 position = record->movePosition.value_or(transform.Position());
    const glm::quat rotation = record->moveRotation.value_or(transform.Rotation());
    if (record->builtKinematic) {
      body.setWorldTransform(BodyPose(owner, position, rotation));
      continue;
    }
    const bool moved = !record->written || record->movePosition || record->moveRotation ||
                       position != record->writtenPosition || rotation != record->writtenRotation;
    if (moved) {
      const btTransform pose = BodyPose(owner, position, rotation);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
    }
    record->movePosition.reset();
    record->moveRotation.reset();
    // Bullet's factors only scale forces and impulses; a velocity set by code must lose the frozen
    // axes too.
    btVector3 linear = body.getLinearVelocity() * body.getLinearFactor();
    btVector3 angular = body.getAngularVelocity() * body.getAngularFactor();
    if (deltaSeconds > 0.0f && body.isActive()) {
      linear *= std::max(0.0f, 1.0f - deltaSeconds * owner.drag_);
      angular *= std::max(0.0f, 1.0f - deltaSeconds * owner.angularDrag_);
    }
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
    record->preStepVelocity = FromBullet(body.getLinearVelocity());
  }
  for (auto* record : colliderOrder_) {
    if (record->standalone != nullptr) record->standalone->setWorldTransform(ColliderPose(*record->owner));
  }
}

void PhysicsWorld::SyncPosesOut() {
  for (auto* record : bodyOrder_) {
    if (!record->inWorld) continue;
    Rigidbody& owner = *record->owner;
    btRigidBody& body = *record->body;
    Transform& transform = owner.Transform();
    if (record->builtKinematic) {
      if (record->movePosition || record->moveRotation) {
        transform.SetPositionAndRotation(record->movePosition.value_or(transform.Position()),
                                         record->moveRotation.value_or(transform.Rotation()));
      }
      record->movePosition.reset();
      record->moveRotation.reset();
      record->preStepVelocity = FromBullet(body.getLinearVelocity());
    } else if (body.isActive() || !record->written) {
      const btTransform& pose = body.getWorldTransform();
      const glm::quat rotation = FromBullet(pose.getRotation());
      transform.SetPositionAndRotation(FromBullet(pose.getOrigin()) - rotation * owner.centerOfMass_, rotation);
    }
    record->writtenPosition = transform.Position();
    record->writtenRotation = transform.Rotation();
    record->written = true;
  }
}

// ---- contacts ----

std::map<PhysicsWorld::PairKey, PhysicsWorld::Pair> PhysicsWorld::CollectPairs() {
  std::map<PairKey, Pair> current;
  btCollisionDispatcher& dispatcher = bullet_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      if (point.getDistance() > kContactOffset) continue;
      ColliderRecord* first = Identify(manifold->getBody0(), point.m_index0);
      ColliderRecord* second = Identify(manifold->getBody1(), point.m_index1);
      if (first == nullptr || second == nullptr || first == second) continue;
      if (!LayersCollide(first->layer, second->layer)) continue;
      const bool trigger = first->builtTrigger || second->builtTrigger;
      // Solid contacts are reported when something in them moves by itself.
      if (!trigger && !HasDynamicHost(*first) && !HasDynamicHost(*second)) continue;
      const bool swapped = second->owner < first->owner;
      ColliderRecord& a = swapped ? *second : *first;
      ColliderRecord& b = swapped ? *first : *second;
      auto [entry, inserted] = current.try_emplace(PairKey{a.owner, b.owner});
      Pair& pair = entry->second;
      if (inserted) {
        pair.a = a.owner;
        pair.b = b.owner;
        pair.trigger = trigger;
        pair.relativeVelocity = VelocityOf(b) - VelocityOf(a);
      }
      if (trigger) continue;
      // Bullet's normal points from its second object to its first.
      const glm::vec3 normal = FromBullet(point.m_normalWorldOnB) * (swapped ? -1.0f : 1.0f);
      ContactPoint contact;
      contact.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
      contact.normal = normal;
      contact.separation = point.getDistance();
      contact.thisCollider = a.owner;
      contact.otherCollider = b.owner;
      pair.contacts.push_back(contact);
      pair.impulse += normal * point.getAppliedImpulse();
    }
  }
  return current;
}

void PhysicsWorld::DispatchChanges(std::map<PairKey, Pair> current) {
  std::vector<std::pair<Pair, Phase>> changes;
  changes.reserve(current.size());
  for (const auto& [key, pair] : current) changes.emplace_back(pair, pairs_.contains(key) ? Phase::Stay : Phase::Enter);
  for (const auto& [key, pair] : pairs_) {
    if (!current.contains(key)) changes.emplace_back(pair, Phase::Exit);
  }
  // Recorded before any callback runs, so that a callback removing a collider edits the new set.
  pairs_ = std::move(current);
  for (auto& [pair, phase] : changes) {
    if (phase == Phase::Exit) pair.contacts.clear();
    Deliver(pair, phase);
  }
}

void PhysicsWorld::DropPairsOf(const Collider& collider) {
  std::vector<Pair> dropped;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->first.first == &collider || it->first.second == &collider) {
      dropped.push_back(std::move(it->second));
      it = pairs_.erase(it);
    } else {
      ++it;
    }
  }
  // Whoever stays behind learns that the other is gone, while it still exists to be named.
  for (auto& pair : dropped) {
    pair.contacts.clear();
    Deliver(pair, Phase::Exit);
  }
}

void PhysicsWorld::Deliver(const Pair& pair, Phase phase) {
  if (world_.IsShuttingDown()) return;
  Collider* a = pair.a.Get();
  Collider* b = pair.b.Get();
  if (a == nullptr || b == nullptr) return;
  DeliverTo(*a, *b, pair, true, phase);
  a = pair.a.Get();
  b = pair.b.Get();
  if (a == nullptr || b == nullptr) return;
  DeliverTo(*b, *a, pair, false, phase);
}

void PhysicsWorld::DeliverTo(Collider& self, Collider& other, const Pair& pair, bool asA, Phase phase) {
  std::vector<SceneObject*> objects{&self.GameObject()};
  if (Rigidbody* body = self.AttachedRigidbody(); body != nullptr && &body->GameObject() != objects.front()) {
    objects.push_back(&body->GameObject());
  }
  std::vector<Ref<Behaviour>> recipients;
  for (auto* object : objects) {
    for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(&object->ComponentAt(i))) recipients.emplace_back(behaviour);
    }
  }
  if (recipients.empty()) return;

  Collision collision;
  if (!pair.trigger) {
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = asA ? pair.relativeVelocity : -pair.relativeVelocity;
    collision.impulse = asA ? pair.impulse : -pair.impulse;
    collision.contacts = pair.contacts;
    if (!asA) {
      for (auto& contact : collision.contacts) {
        contact.normal = -contact.normal;
        std::swap(contact.thisCollider, contact.otherCollider);
      }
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
          if (pair.trigger) {
            switch (phase) {
              case Phase::Enter: behaviour->OnTriggerEnter(other); break;
              case Phase::Stay: behaviour->OnTriggerStay(other); break;
              case Phase::Exit: behaviour->OnTriggerExit(other); break;
            }
          } else {
            switch (phase) {
              case Phase::Enter: behaviour->OnCollisionEnter(collision); break;
              case Phase::Stay: behaviour->OnCollisionStay(collision); break;
              case Phase::Exit: behaviour->OnCollisionExit(collision); break;
            }
          }
        },
        behaviour);
  }
}

// ---- queries and settings ----

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, bool hitTriggers) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float distance = std::isfinite(maxDistance) ? maxDistance : kMaxRayDistance;
  SyncStructure();
  SyncPosesIn(0.0f);
  bullet_->world.updateAabbs();
  const glm::vec3 end = origin + direction / length * distance;
  LayeredRayCallback callback(layerMask, hitTriggers);
  bullet_->world.rayTest(ToBullet(origin), ToBullet(end), callback);
  if (callback.hit == nullptr) return std::nullopt;
  RaycastHit hit;
  hit.distance = callback.m_closestHitFraction * distance;
  hit.point = origin + direction / length * hit.distance;
  hit.normal = glm::normalize(FromBullet(callback.normal));
  hit.collider = callback.hit->owner;
  return hit;
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  bullet_->world.setGravity(ToBullet(gravity));
  for (auto* record : bodyOrder_) {
    if (record->inWorld) record->body->activate(true);
  }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (LayerBit(layer1) == 0 || LayerBit(layer2) == 0) {
    Console::Error(kBadLayerMessage + std::to_string(layer1) + " and " + std::to_string(layer2));
    return;
  }
  if (ignore) {
    layerMasks_[layer1] &= ~LayerBit(layer2);
    layerMasks_[layer2] &= ~LayerBit(layer1);
  } else {
    layerMasks_[layer1] |= LayerBit(layer2);
    layerMasks_[layer2] |= LayerBit(layer1);
  }
  layersChanged_ = true;
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  if (LayerBit(layer1) == 0 || LayerBit(layer2) == 0) return true;
  return (layerMasks_[layer1] & LayerBit(layer2)) != 0;
}

}  // namespace Engine
