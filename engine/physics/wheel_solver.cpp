/*
 * Carries bodies on ray-cast wheels through one physics step and splits a body's mass between its
 * wheels. Step groups the wheels by body; StepBody takes a group through mass shares, rays,
 * suspension forces, tyre impulses and the write-back to the wheels. The passes share contacts_,
 * refilled for each body, and their order matters: the tyres are limited by the load the
 * suspension found, and Finish publishes what both left. Suspension pushes are forces that Bullet
 * integrates later, while tyre impulses change velocities at once.
 */
#include "engine/physics/wheel_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/physics/bullet_state.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

// Rounds of tyre impulses over a body's grounded wheels: each round lets every wheel answer what the
// others did, and four are enough for a car's wheels to agree within a fraction of a percent.
constexpr int kTyreRounds = 4;
// A wheel lighter than this would spin up without bound under the smallest slip.
constexpr float kMinWheelInertia = 1e-3f;

// Half of mass times radius squared: the default 20 kg and 0.5 m give 0.5 * 20 * 0.25 = 2.5. The
// floor also keeps the divisions by inertia finite when the mass or the radius is 0.
float WheelInertia(const WheelCollider& wheel) {
  return std::max(kMinWheelInertia, 0.5f * wheel.Mass() * wheel.Radius() * wheel.Radius());
}

// Bullet wants the offset from the centre of mass in world axes here, so the point is shifted but
// not rotated.
glm::vec3 PointVelocity(const btRigidBody& body, glm::vec3 point) {
  return FromBullet(body.getVelocityInLocalPoint(ToBullet(point) - body.getCenterOfMassPosition()));
}

// The wheel tops in the body's frame, from its centre of mass, flattened onto its horizontal plane.
glm::vec2 PlaceOnBody(const btRigidBody& body, glm::vec3 top) {
  // The transpose of a rotation is its inverse, so this turns the world offset into the body's own
  // axes.
  const glm::vec3 local =
      FromBullet(body.getWorldTransform().getBasis().transpose() * (ToBullet(top) - body.getCenterOfMassPosition()));
  return {local.x, local.z};
}

glm::vec3 TopOf(const WheelCollider& wheel) { return wheel.Transform().TransformPoint(wheel.Center()); }

// What a wheel's ray may stop at: not its own body or anything riding on it, not a trigger, and only
// what the wheel's layer collides with.
class WheelRay : public btCollisionWorld::RayResultCallback {
 public:
  WheelRay(const PhysicsWorld& physics, int layer, const BodyRecord& own) : physics_(physics), layer_(layer), own_(own) {}

  // Coarse filter that Bullet asks before it tests a shape. A body can hold colliders on several
  // layers, so it passes if its layer set as a whole can collide; addSingleResult then judges the
  // collider that was really hit. The user pointer's type depends on KindOf, so each cast must
  // stay under its own case.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    switch (KindOf(object)) {
      case ObjectKind::Body: {
        const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
        return body != &own_ && physics_.LayerSetsCollide(LayerBit(layer_), body->layers);
      }
      case ObjectKind::Standalone:
        return Accepts(static_cast<const ColliderRecord*>(object->getUserPointer()));
      case ObjectKind::None:
        break;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // For a compound of plain shapes Bullet reports the child's index in m_triangleIndex; -1
    // stands for a hit that came without shape info.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* record = Identify(result.m_collisionObject, child);
    // A refused hit must leave the closest fraction alone, or a trigger in front would cut the ray
    // short of the ground behind it. At equal fractions the hit found first stays.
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
  // The final word on a collider; a null record, from a hit that could not be identified, is
  // refused.
  bool Accepts(const ColliderRecord* record) const {
    return record != nullptr && !record->builtTrigger && record->host != &own_ && physics_.LayersCollide(layer_, record->layer);
  }

  const PhysicsWorld& physics_;
  int layer_;
  const BodyRecord& own_;
};

}  // namespace

// A record can exist while its body is out of the world. SprungMass makes do with the record,
// while Step goes through HostOf, which also asks for inWorld.
BodyRecord* WheelSolver::RecordOf(const WheelCollider& wheel) {
  Rigidbody* body = wheel.AttachedRigidbody();
  return body != nullptr ? body->record_ : nullptr;
}

BodyRecord* WheelSolver::HostOf(const WheelCollider& wheel) {
  BodyRecord* host = RecordOf(wheel);
  return host != nullptr && host->inWorld ? host : nullptr;
}

// Splits mass over places measured from the centre of mass, paired with shares by index; if the
// spans differ in length the shorter one counts. For example, a mass of 1000 on wheels at z = 1
// and z = -3 (x = 0) starts as 500 each and ends as 750 and 250, since 750 * 1 = 250 * 3.
void ShareSprungMass(float mass, std::span<const glm::vec2> places, std::span<float> shares) {
  const std::size_t count = std::min(places.size(), shares.size());
  if (count == 0) return;
  const double equal = static_cast<double>(mass) / static_cast<double>(count);
  // The shares are equal + d with d the smallest correction that balances them: d = l0 + l1 x + l2 z
  // where G l = r, G the Gram matrix of the rows (1, x, z) and r what the rows of d must sum to.
  // Rows that the others already give (wheels in a line, a single wheel) are left out, so a balance
  // the wheels cannot hold is not asked of them.
  double sx = 0, sz = 0, sxx = 0, sxz = 0, szz = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = places[i].x;
    const double z = places[i].y;
    sx += x;
    sz += z;
    sxx += x * x;
    sxz += x * z;
    szz += z * z;
  }
  const double gram[3][3] = {{static_cast<double>(count), sx, sz}, {sx, sxx, sxz}, {sz, sxz, szz}};
  // The corrections must sum to 0 to keep the total mass, and their moments must cancel those of
  // the equal shares. With places z = 1 and z = -3 and 500 each, sz is -2 and the last entry is
  // 1000.
  const double target[3] = {0.0, -equal * sx, -equal * sz};
  // Cholesky factor of the rows kept, then forward and back substitution.
  double lower[3][3] = {};
  bool kept[3] = {};
  for (int k = 0; k < 3; ++k) {
    double diagonal = gram[k][k];
    for (int j = 0; j < k; ++j) {
      if (kept[j]) diagonal -= lower[k][j] * lower[k][j];
    }
    constexpr double kDependent = 1e-9;
    // What is left of the diagonal is compared with its original size, so rounding noise does not
    // count as independence. Wheels that all have x = 0 leave 0 here and drop the x row. The
    // negated test also drops a row whose diagonal is NaN.
    if (!(diagonal > kDependent * std::max(1.0, gram[k][k]))) continue;
    kept[k] = true;
    lower[k][k] = std::sqrt(diagonal);
    for (int i = k + 1; i < 3; ++i) {
      double value = gram[i][k];
      for (int j = 0; j < k; ++j) {
        if (kept[j]) value -= lower[i][j] * lower[k][j];
      }
      lower[i][k] = value / lower[k][k];
    }
  }
  double y[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (!kept[k]) continue;
    // Dropped rows keep y and lambda at 0, so they add nothing to the shares.
    double value = target[k];
    for (int j = 0; j < k; ++j) {
      if (kept[j]) value -= lower[k][j] * y[j];
    }
    y[k] = value / lower[k][k];
  }
  double lambda[3] = {};
  // Runs from the last row up because each lambda needs the later ones. In the example above it
  // gives 125 for the constant and 125 for z: 500 + 125 + 125 * 1 = 750.
  for (int k = 2; k >= 0; --k) {
    if (!kept[k]) continue;
    double value = y[k];
    for (int i = k + 1; i < 3; ++i) {
      if (kept[i]) value -= lower[i][k] * lambda[i];
    }
    lambda[k] = value / lower[k][k];
  }
  double total = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double share = equal + lambda[0] + lambda[1] * places[i].x + lambda[2] * places[i].y;
    shares[i] = static_cast<float>(std::max(0.0, share));
    total += shares[i];
  }
  // A centre of mass outside the wheels cannot be balanced: the shares that came out negative are
  // dropped and the rest scaled back to the whole mass.
  for (std::size_t i = 0; i < count; ++i) {
    // For example, a mass of 1000 on wheels at z = 1 and z = 2 balances only as 2000 and -1000.
    // The second becomes 0, the total is 2000, and scaling by a half gives 1000 and 0. If no share
    // is positive, the equal split is used.
    shares[i] = total > 0.0 ? static_cast<float>(shares[i] * (mass / total)) : static_cast<float>(equal);
  }
}

// Works out the shares of all wheels on the same body and returns this wheel's, because one share
// depends on where the others stand. The result is 0 if the wheel has no body record, has not
// entered the world or is not in the given list.
float WheelSolver::SprungMass(const WheelCollider& wheel, std::span<WheelCollider* const> wheels) const {
  BodyRecord* host = RecordOf(wheel);
  if (host == nullptr || wheel.wheelId_ == 0) return 0.0f;
  // Game code asks this of every wheel every frame: a car's wheels fit in the buffers on the stack.
  constexpr std::size_t kOnStack = 32;
  std::array<const WheelCollider*, kOnStack> siblingsBuffer{};
  std::vector<const WheelCollider*> siblingsOverflow;
  std::size_t count = 0;
  for (auto* other : wheels) {
    if (RecordOf(*other) != host) continue;
    if (count < kOnStack) {
      siblingsBuffer[count] = other;
    } else {
      // Runs once, at the 33rd wheel: the 32 already in the buffer move over first, so the vector
      // holds the complete list. Later wheels are only appended.
      if (siblingsOverflow.empty()) siblingsOverflow.assign(siblingsBuffer.begin(), siblingsBuffer.end());
      siblingsOverflow.push_back(other);
    }
    ++count;
  }
  const std::span<const WheelCollider*> siblings =
      count <= kOnStack ? std::span<const WheelCollider*>(siblingsBuffer.data(), count) : std::span(siblingsOverflow);
  // The order is the one Step uses within a body, so the sums in ShareSprungMass add up in the
  // same sequence in both places.
  std::sort(siblings.begin(), siblings.end(),
            [](const WheelCollider* a, const WheelCollider* b) { return a->wheelId_ < b->wheelId_; });
  std::array<glm::vec2, kOnStack> placesBuffer{};
  std::array<float, kOnStack> sharesBuffer{};
  std::vector<glm::vec2> placesOverflow;
  std::vector<float> sharesOverflow;
  std::span<glm::vec2> places(placesBuffer.data(), std::min(count, kOnStack));
  std::span<float> shares(sharesBuffer.data(), places.size());
  if (count > kOnStack) {
    placesOverflow.resize(count);
    sharesOverflow.resize(count, 0.0f);
    // The spans are pointed at the vectors only after the resize, which may move their storage;
    // the vectors must not grow after this.
    places = placesOverflow;
    shares = sharesOverflow;
  }
  for (std::size_t i = 0; i < count; ++i) places[i] = PlaceOnBody(*host->body, TopOf(*siblings[i]));
  ShareSprungMass(host->owner->Mass(), places, shares);
  for (std::size_t i = 0; i < count; ++i) {
    if (siblings[i] == &wheel) return shares[i];
  }
  return 0.0f;
}

// Runs the wheels of each body in the world together, since they share its mass and react to each
// other's tyre impulses.
void WheelSolver::Step(std::span<WheelCollider* const> wheels, float deltaSeconds, glm::vec3 gravity) {
  order_.clear();
  for (auto* wheel : wheels) {
    BodyRecord* host = HostOf(*wheel);
    if (host == nullptr) {
      // Without a body in the world a wheel hangs, fully extended, touching nothing.
      wheel->extension_ = wheel->suspensionDistance_;
      wheel->ground_.reset();
      wheel->groundCollider_.Reset();
      continue;
    }
    order_.emplace_back(host, wheel);
  }
  // Sorting brings the wheels of one body next to each other, which the grouping below relies on.
  // Using ids instead of addresses or the caller's order keeps the sequence, and so the rounding,
  // repeatable.
  std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
    return a.first->id != b.first->id ? a.first->id < b.first->id : a.second->wheelId_ < b.second->wheelId_;
  });
  for (std::size_t first = 0; first < order_.size();) {
    // Finds the end of the run with the same body: for the bodies A, A, B the first run is 0 to 2
    // and the next 2 to 3.
    std::size_t last = first;
    while (last < order_.size() && order_[last].first == order_[first].first) ++last;
    StepBody(*order_[first].first, std::span(order_).subspan(first, last - first), deltaSeconds, gravity);
    first = last;
  }
}

// Fills the geometry of a contact from one ray. It starts as a wheel hanging at full travel and
// stays so on the early returns, when the ray has no length or meets nothing.
void WheelSolver::CastRay(Contact& contact, const BodyRecord& host) const {
  const WheelCollider& wheel = *contact.wheel;
  const float travel = wheel.suspensionDistance_;
  const float radius = wheel.radius_;
  const float length = travel + radius;
  contact.grounded = false;
  contact.extension = travel;
  if (!(length > 0.0f)) return;
  const btVector3 from = ToBullet(contact.top);
  const btVector3 to = ToBullet(contact.top - contact.up * length);
  WheelRay ray(physics_, wheel.GameObject().Layer(), host);
  world_.rayTest(from, to, ray);
  if (ray.hit == nullptr) return;
  contact.grounded = true;
  // The fraction runs from 0 to 1 along the ray. With a travel of 0.3 and a radius of 0.5 the ray
  // is 0.8 long, so a hit at 0.75 is 0.6 below the top and leaves an extension of 0.1.
  contact.hitDistance = ray.m_closestHitFraction * length;
  // Ground closer than the radius would push the wheel above its top, so the pose stops at 0. The
  // spring uses hitDistance itself and keeps getting stronger beyond that point.
  contact.extension = std::clamp(contact.hitDistance - radius, 0.0f, travel);
  contact.point = contact.top - contact.up * contact.hitDistance;
  const glm::vec3 normal = FromBullet(ray.normal);
  // A zero normal cannot be normalized, so the wheel's up axis stands in for it.
  contact.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : contact.up;
  contact.ground = ray.hit;
  contact.groundBody = nullptr;
  if (KindOf(ray.m_collisionObject) == ObjectKind::Body) {
    auto* body = static_cast<BodyRecord*>(ray.m_collisionObject->getUserPointer());
    // For static and kinematic ground groundBody stays null, and the later passes then push
    // nothing back.
    if (!body->builtKinematic) contact.groundBody = body->body.get();
  }
  const glm::vec3 centre = contact.top - contact.up * contact.extension;
  // The bottom of the wheel is one radius below its centre. With a radius of 0.5 and a distance of
  // 0.2, the forces act 0.3 below the centre.
  contact.application = centre + contact.up * (wheel.forceAppPointDistance_ - radius);
  const glm::quat steer = glm::angleAxis(glm::radians(wheel.steerAngle_), glm::vec3(0.0f, 1.0f, 0.0f));
  const glm::vec3 heading = wheel.Transform().Rotation() * steer * glm::vec3(0.0f, 0.0f, 1.0f);
  // The normal crossed with the heading points to the wheel's right: y cross z is x on flat
  // ground. Crossing that with the normal gives a forward axis that lies in the ground plane even
  // on a slope.
  const glm::vec3 side = glm::cross(contact.normal, heading);
  if (glm::length(side) > 1e-4f) {
    contact.side = glm::normalize(side);
    contact.forward = glm::cross(contact.side, contact.normal);
  } else {
    // The heading runs along the normal, so no rolling direction exists. Zero axes make SolveTyres
    // skip the wheel, while its suspension still pushes.
    contact.side = glm::vec3(0.0f);
    contact.forward = glm::vec3(0.0f);
  }
}

// Expects wheels that all belong to host. The passes are separate loops because the mass shares
// need every wheel's place first, and the tyres need every wheel's load.
void WheelSolver::StepBody(BodyRecord& host, std::span<const std::pair<BodyRecord*, WheelCollider*>> wheels,
                           float deltaSeconds, glm::vec3 gravity) {
  btRigidBody& body = *host.body;
  const glm::vec3 centreOfMass = FromBullet(body.getCenterOfMassPosition());
  std::array<glm::vec2, 32> placesBuffer{};
  std::array<float, 32> sharesBuffer{};
  std::vector<glm::vec2> placesOverflow;
  std::vector<float> sharesOverflow;
  std::span<glm::vec2> places(placesBuffer.data(), std::min(wheels.size(), placesBuffer.size()));
  std::span<float> shares(sharesBuffer.data(), places.size());
  if (wheels.size() > placesBuffer.size()) {
    placesOverflow.resize(wheels.size());
    sharesOverflow.resize(wheels.size());
    places = placesOverflow;
    shares = sharesOverflow;
  }
  contacts_.clear();
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider& wheel = *wheels[i].second;
    // The reference is used only within this turn of the loop, since the next emplace_back may
    // move the contacts.
    Contact& contact = contacts_.emplace_back();
    contact.wheel = &wheel;
    contact.top = TopOf(wheel);
    contact.up = wheel.Transform().Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    places[i] = PlaceOnBody(body, contact.top);
  }
  ShareSprungMass(host.owner->Mass(), places, shares);
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    contacts_[i].sprungMass = shares[i];
    CastRay(contacts_[i], host);
  }

  // A kinematic body is not moved by forces, so its wheels get only their ray and the write-back
  // of pose and contact.
  if (host.builtKinematic) {
    for (const auto& contact : contacts_) Finish(contact, deltaSeconds);
    return;
  }
  // A ray-cast wheel keeps no contact manifold that would wake its body when the ground moves or
  // goes: a body on wheels stays awake.
  body.activate(true);
  // This is an acceleration; multiplied by a wheel's share of the mass it gives newtons. Only the
  // strength of gravity is used, as the suspension pushes along the wheel's up axis.
  const float weight = glm::length(gravity);
  for (auto& contact : contacts_) {
    WheelCollider& wheel = *contact.wheel;
    const float inertia = WheelInertia(wheel);
    // Comes before the grounded test so that the motor also spins a wheel in the air. A torque of
    // 100 over 0.02 s on an inertia of 2.5 adds 0.8 rad/s.
    wheel.angularVelocity_ += wheel.motorTorque_ * deltaSeconds / inertia;
    if (!contact.grounded) continue;
    const JointSpring& spring = wheel.spring_;
    const float travel = wheel.suspensionDistance_;
    // How far the suspension is pushed in from full travel: 0.3 + 0.5 - 0.6 = 0.2.
    const float compression = travel + wheel.radius_ - contact.hitDistance;
    glm::vec3 relative = PointVelocity(body, contact.application);
    if (contact.groundBody != nullptr) relative -= PointVelocity(*contact.groundBody, contact.point);
    // Positive while the body sinks towards the ground, so the damper resists both sinking and
    // rising.
    const float compressionSpeed = -glm::dot(relative, contact.up);
    // The first term carries the wheel's share of the weight, so the spring adds nothing at its
    // target position. With a travel of 0.3 and a target of 0.5 that is 0.15; a compression of 0.2
    // adds 35000 * 0.05 = 1750 N.
    const float force = contact.sprungMass * weight + spring.spring * (compression - spring.targetPosition * travel) +
                        spring.damper * compressionSpeed;
    // The ground can push but not pull, so a suspension that extends fast ends with no load, and
    // then with no tyre grip.
    contact.load = std::max(0.0f, force);
    const btVector3 push = ToBullet(contact.up * contact.load);
    // A force changes no velocity until Bullet integrates it, so the dampers of the wheels that
    // follow still read the same body motion.
    body.applyForce(push, ToBullet(contact.application - centreOfMass));
    if (contact.groundBody != nullptr) {
      contact.groundBody->applyForce(-push, ToBullet(contact.point) - contact.groundBody->getCenterOfMassPosition());
      contact.groundBody->activate(true);
    }
    const btVector3 application = ToBullet(contact.application);
    // The speed gained along each axis for one unit of impulse. Nothing moves during the tyre
    // rounds, so one calculation serves them all. A dynamic ground body gives way too, and its
    // part is added.
    contact.forwardDenominator = body.computeImpulseDenominator(application, ToBullet(contact.forward));
    contact.sideDenominator = body.computeImpulseDenominator(application, ToBullet(contact.side));
    if (contact.groundBody != nullptr) {
      contact.forwardDenominator += contact.groundBody->computeImpulseDenominator(ToBullet(contact.point), ToBullet(contact.forward));
      contact.sideDenominator += contact.groundBody->computeImpulseDenominator(ToBullet(contact.point), ToBullet(contact.side));
    }
  }
  SolveTyres(host, deltaSeconds);
  for (const auto& contact : contacts_) Finish(contact, deltaSeconds);
}

// Solves the tyres by repeated impulses. Each contact keeps its running totals, and the limits
// apply to those totals, not to single steps, so a later round can take back what an earlier one
// gave. With a limit of 10 and a total of 8, a wish for 5 more becomes a step of 2.
void WheelSolver::SolveTyres(BodyRecord& host, float deltaSeconds) {
  btRigidBody& body = *host.body;
  // Applied at once, so the next wheel in the same round already sees the changed velocities.
  auto push = [&](Contact& contact, glm::vec3 impulse) {
    body.applyImpulse(ToBullet(impulse), ToBullet(contact.application) - body.getCenterOfMassPosition());
    if (contact.groundBody != nullptr) {
      contact.groundBody->applyImpulse(ToBullet(-impulse),
                                       ToBullet(contact.point) - contact.groundBody->getCenterOfMassPosition());
    }
  };
  auto relativeVelocity = [&](const Contact& contact) {
    glm::vec3 velocity = PointVelocity(body, contact.application);
    if (contact.groundBody != nullptr) velocity -= PointVelocity(*contact.groundBody, contact.point);
    return velocity;
  };
  for (int round = 0; round < kTyreRounds; ++round) {
    for (auto& contact : contacts_) {
      if (!contact.grounded || contact.load <= 0.0f || glm::length(contact.forward) == 0.0f) continue;
      WheelCollider& wheel = *contact.wheel;
      const float radius = wheel.radius_;
      const float inertia = WheelInertia(wheel);
      // The brake holds the axle with at most its torque over the step.
      if (wheel.brakeTorque_ > 0.0f) {
        const float limit = wheel.brakeTorque_ * deltaSeconds;
        // The total that would stop the axle, cut to the limit. At 4 rad/s, an inertia of 2.5 and
        // a limit of 5, stopping needs -10 and gets -5, which leaves 2 rad/s. It is repeated each
        // round because the tyre turns the axle again.
        const float wanted = std::clamp(contact.brakeImpulse - wheel.angularVelocity_ * inertia, -limit, limit);
        wheel.angularVelocity_ += (wanted - contact.brakeImpulse) / inertia;
        contact.brakeImpulse = wanted;
      }
      // Along the rolling direction the tyre pulls the ground point and the tread to one speed.
      glm::vec3 velocity = relativeVelocity(contact);
      // Ground speed minus tread speed: 10 m/s with 18 rad/s on a radius of 0.5 leaves 1 m/s.
      // Positive means the wheel turns too slowly, negative that it spins too fast.
      const float slip = glm::dot(velocity, contact.forward) - wheel.angularVelocity_ * radius;
      const float forwardLimit = wheel.forwardFriction_ * contact.load * deltaSeconds;
      // An impulse changes the speed of the body and, the other way, that of the tread by radius
      // squared over inertia. Dividing the slip by the sum of both gives the impulse that ends it.
      const float forward = std::clamp(contact.forwardImpulse - slip / (contact.forwardDenominator + radius * radius / inertia),
                                       -forwardLimit, forwardLimit);
      const float forwardStep = forward - contact.forwardImpulse;
      contact.forwardImpulse = forward;
      push(contact, contact.forward * forwardStep);
      // The reaction on the wheel: an impulse that slows the body makes the wheel turn faster.
      wheel.angularVelocity_ -= forwardStep * radius / inertia;
      // Across it the tyre stops the sideways slide, as far as its grip goes.
      velocity = relativeVelocity(contact);
      const float sideways = glm::dot(velocity, contact.side);
      const float sideLimit = wheel.sidewaysFriction_ * contact.load * deltaSeconds;
      const float side = std::clamp(contact.sideImpulse - sideways / contact.sideDenominator, -sideLimit, sideLimit);
      const float sideStep = side - contact.sideImpulse;
      contact.sideImpulse = side;
      push(contact, contact.side * sideStep);
      // Later rounds see only what is left of the slide, so the first round's values are the ones
      // kept for the hit.
      if (round == 0) {
        contact.forwardSlip = slip;
        contact.sideSlip = sideways;
      }
    }
  }
}

// Writes a contact's result back to its wheel, for kinematic hosts as well. SolveTyres skips
// wheels in the air, so their brake is applied here.
void WheelSolver::Finish(const Contact& contact, float deltaSeconds) const {
  WheelCollider& wheel = *contact.wheel;
  if (!contact.grounded && wheel.brakeTorque_ > 0.0f) {
    // A wheel in the air: the brake slows its spin and nothing else acts on it.
    const float change = wheel.brakeTorque_ * deltaSeconds / WheelInertia(wheel);
    // The speed goes towards 0 from either side and stops there instead of reversing. With a
    // change of 2, a speed of 1.5 becomes 0 and -5 becomes -3.
    wheel.angularVelocity_ = std::abs(wheel.angularVelocity_) <= change
                                 ? 0.0f
                                 : wheel.angularVelocity_ - std::copysign(change, wheel.angularVelocity_);
  }
  wheel.extension_ = contact.extension;
  // Keeping the angle within one turn stops it from growing until a float can no longer resolve
  // small steps.
  wheel.spin_ = std::fmod(wheel.spin_ + wheel.angularVelocity_ * deltaSeconds, glm::two_pi<float>());
  if (!contact.grounded) {
    wheel.ground_.reset();
    wheel.groundCollider_.Reset();
    return;
  }
  WheelHit hit;
  hit.point = contact.point;
  hit.normal = contact.normal;
  hit.forwardDir = contact.forward;
  hit.sidewaysDir = contact.side;
  hit.force = contact.load;
  hit.forwardSlip = contact.forwardSlip;
  hit.sidewaysSlip = contact.sideSlip;
  hit.collider = contact.ground->owner;
  wheel.ground_ = hit;
  // Kept beside the raw pointer in the hit, because GetGroundHit takes the collider from here.
  wheel.groundCollider_ = contact.ground->owner;
}

}  // namespace Engine
