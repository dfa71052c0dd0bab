// Cost of one physics step of ours (PhysicsWorld::Step: structure and poses in, wheels, Bullet's step,
// poses out, contact pairs) beside raw Bullet stepping the same bodies in the same run, set up the way
// a Bullet user would (plain shapes, a static rigid body for the ground, Bullet's own ray-cast
// vehicle for the cars). Scenes:
//   Settling  boxes dropped in a loose grid on a ground, during their first 100 steps;
//   AtRest    300 such boxes after 300 steps, asleep;
//   Cars      two cars on four wheels each, driven along the road, among 100 loose pieces;
//   Removal   removing every one of N resting boxes (per box), to show it stays flat as N grows.
// Compare ours/N with bullet/N of the same scene; the counters say how many bodies sleep.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/console.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace {

// Both sides advance by the same 0.02 s, so equal step counts mean equal simulated time.
constexpr float kStep = 0.02f;
constexpr int kSide = 10;

// Fills layers of 10 by 10, then moves up. Box 237 has x = 7, z = 3, y = 2 and lands at (10.5,
// 3.0, 4.5). With unit boxes this leaves gaps of 0.5 sideways and 0.2 between layers, and the
// lowest layer starts 0.1 above the ground, so everything has to fall.
glm::vec3 PilePlace(int i) {
  const int x = i % kSide;
  const int z = (i / kSide) % kSide;
  const int y = i / (kSide * kSide);
  return {1.5f * static_cast<float>(x), 0.6f + 1.2f * static_cast<float>(y), 1.5f * static_cast<float>(z)};
}

// A loose piece on the road, away from the cars' lanes.
glm::vec3 PiecePlace(int i) {
  // Even pieces go to the left and odd ones to the right, each row shifted in five small offsets.
  // Piece 7 lands at x = 3.6, z = -34.4. The height of 0.25 is half the 0.5 edge the car scenes
  // use, so a piece starts in contact with the ground.
  const float side = i % 2 == 0 ? -3.0f : 3.0f;
  return {side + 0.3f * static_cast<float>(i % 5), 0.25f, -40.0f + 0.8f * static_cast<float>(i)};
}

// ---- ours ----

class Ours {
 public:
  // The world member is constructed before this body runs, so there is a world when the first
  // object is created. The ground is 1 thick with its centre at -0.5, which puts its top at height
  // 0.
  Ours() {
    Engine::Console::SetEcho(false);
    auto& ground = Engine::SceneObject::Create("ground");
    ground.Transform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
  }

  // The size is the full edge length, not the half extent that Bullet's own box shape takes.
  Engine::Rigidbody& Box(glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f) {
    auto& box = Engine::SceneObject::Create("box");
    box.Transform().SetPosition(position);
    box.AddComponent<Engine::BoxCollider>().SetSize(size);
    auto& body = box.AddComponent<Engine::Rigidbody>();
    body.SetMass(mass);
    return body;
  }

  Engine::Rigidbody& Car(glm::vec3 position) {
    auto& car = Engine::SceneObject::Create("car");
    car.Transform().SetPosition(position);
    car.AddComponent<Engine::BoxCollider>().SetSize({1.8f, 0.6f, 4.0f});
    auto& body = car.AddComponent<Engine::Rigidbody>();
    body.SetMass(1200.0f);
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {-1.4f, 1.4f}) {
        auto& wheel = Engine::SceneObject::Create("wheel");
        // The wheel is attached to the car first and placed afterwards, so the position below is
        // relative to the chassis.
        wheel.Transform().SetParent(&car.Transform(), false);
        wheel.Transform().SetLocalPosition({x, -0.3f, z});
        auto& collider = wheel.AddComponent<Engine::WheelCollider>();
        collider.SetRadius(0.4f);
        if (z > 0.0f) collider.SetSteerAngle(5.0f);
      }
    }
    return body;
  }

  // Calls the physics world directly and not a whole frame of the scene world, so the time covers
  // the physics step alone.
  void Step() { Engine::PhysicsWorld::Current().Step(kStep); }
  int Sleeping(const std::vector<Engine::Rigidbody*>& bodies) const {
    int sleeping = 0;
    for (auto* body : bodies) sleeping += body->IsSleeping() ? 1 : 0;
    return sleeping;
  }

  Engine::World world;
};

// ---- raw Bullet ----

class Raw {
 public:
  // Bullet takes half extents, so these numbers describe the same 200 by 1 by 200 ground as in
  // Ours.
  Raw() : groundShape_({100.0f, 0.5f, 100.0f}) {
    world_.setGravity({0.0f, -9.81f, 0.0f});
    // A mass of zero makes the body static. With no motion state given, its place comes from the
    // start transform in the construction info.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &groundShape_);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {0.0f, -0.5f, 0.0f});
    ground_ = std::make_unique<btRigidBody>(info);
    world_.addRigidBody(ground_.get());
  }
  // The Bullet world does not own what is added to it, so everything is taken out here before the
  // members are destroyed. Vehicles go first because each one refers to its chassis.
  ~Raw() {
    for (auto& vehicle : vehicles_) world_.removeAction(vehicle.get());
    for (auto& body : bodies_) {
      // Remove leaves the body in bodies_, so some may already be out of the world. Bullet clears
      // the broadphase handle on removal, and a null handle therefore marks a body that must not
      // be removed again.
      if (body->getBroadphaseHandle() != nullptr) world_.removeRigidBody(body.get());
    }
    world_.removeRigidBody(ground_.get());
  }

  btRigidBody& Box(glm::vec3 position, glm::vec3 size = glm::vec3(1.0f), float mass = 1.0f) {
    // Halves the full size, so an edge of 1 becomes a half extent of 0.5 and both sides get the
    // same box.
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    btVector3 inertia;
    // The inertia has to be worked out from the shape and the mass. With a zero inertia Bullet
    // would not let the box turn.
    shapes_.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shapes_.back().get(), inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {position.x, position.y, position.z});
    // Bodies are held through pointers because the world keeps their addresses: when the vector
    // grows, the bodies themselves do not move.
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(bodies_.back().get());
    return *bodies_.back();
  }

  btRigidBody& Car(glm::vec3 position) {
    btRigidBody& chassis = Box(position, {1.8f, 0.6f, 4.0f}, 1200.0f);
    // Keeps the chassis from being put to sleep, as a sleeping body would stop responding to its
    // vehicle's suspension.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    raycasters_.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world_));
    btRaycastVehicle::btVehicleTuning tuning;
    vehicles_.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters_.back().get()));
    btRaycastVehicle& vehicle = *vehicles_.back();
    // Names the axes by index: x to the right, y up, z forward.
    vehicle.setCoordinateSystem(0, 1, 2);
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {-1.4f, 1.4f}) {
        // The points and directions are in chassis space: the ray goes straight down, the rest
        // length is 0.3 and the radius is 0.4. The last argument marks the wheels at z = 1.4 as
        // front wheels.
        btWheelInfo& wheel = vehicle.addWheel({x, -0.3f, z}, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.4f, tuning, z > 0.0f);
        // addWheel has already copied the tuning into the wheel, so these values have to be set on
        // the returned wheel to take effect.
        wheel.m_suspensionStiffness = 20.0f;
        wheel.m_wheelsDampingRelaxation = 2.3f;
        wheel.m_wheelsDampingCompression = 4.4f;
        wheel.m_frictionSlip = 1000.0f;
      }
    }
    vehicle.setSteeringValue(btRadians(5.0f), 2);
    vehicle.setSteeringValue(btRadians(5.0f), 3);
    // Registering the vehicle as an action makes the world update its wheels during each step.
    // Without it the chassis would have no suspension.
    world_.addAction(&vehicle);
    return chassis;
  }

  // Detaches the body without freeing it; the memory is released when the Raw object is destroyed.
  void Remove(btRigidBody& body) { world_.removeRigidBody(&body); }

  // With zero substeps allowed, Bullet performs one step of exactly the time passed in, with no
  // accumulated remainder and no interpolation.
  void Step() { world_.stepSimulation(kStep, 0, kStep); }
  int Sleeping() const {
    int sleeping = 0;
    for (const auto& body : bodies_) sleeping += !body->isActive() ? 1 : 0;
    return sleeping;
  }

 private:
  // The order of these members matters: the world is built from the four above it and must be
  // destroyed before them. The bodies come after their shapes, so they are destroyed first.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape groundShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btVehicleRaycaster>> raycasters_;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

// ---- scenes ----

void SettlingOurs(benchmark::State& state) {
  Ours ours;
  std::vector<Engine::Rigidbody*> bodies;
  for (int i = 0; i < state.range(0); ++i) bodies.push_back(&ours.Box(PilePlace(i)));
  // One untimed step takes in the newly added boxes, so the timed loop runs from the second step
  // on.
  ours.Step();
  for (auto _ : state) ours.Step();
  state.counters["sleeping"] = ours.Sleeping(bodies);
}
// The iteration count is fixed because the work changes as the boxes fall and come to rest. If the
// library chose the count, the two sides would be timed over different stretches of the fall.
BENCHMARK(SettlingOurs)->Name("Settling/ours")->Arg(100)->Arg(300)->Arg(500)->Iterations(100)->Unit(benchmark::kMicrosecond);

void SettlingBullet(benchmark::State& state) {
  Raw raw;
  for (int i = 0; i < state.range(0); ++i) raw.Box(PilePlace(i));
  raw.Step();
  for (auto _ : state) raw.Step();
  state.counters["sleeping"] = raw.Sleeping();
}
BENCHMARK(SettlingBullet)->Name("Settling/bullet")->Arg(100)->Arg(300)->Arg(500)->Iterations(100)->Unit(benchmark::kMicrosecond);

void AtRestOurs(benchmark::State& state) {
  Ours ours;
  std::vector<Engine::Rigidbody*> bodies;
  for (int i = 0; i < state.range(0); ++i) bodies.push_back(&ours.Box(PilePlace(i)));
  // 300 steps are 6 simulated seconds for the pile to fall and come to rest before timing starts.
  for (int i = 0; i < 300; ++i) ours.Step();
  for (auto _ : state) ours.Step();
  // Read after the timed loop. A count below the number of boxes means that some were still awake
  // and the row does not show a pile fully at rest.
  state.counters["sleeping"] = ours.Sleeping(bodies);
}
BENCHMARK(AtRestOurs)->Name("AtRest/ours")->Arg(300)->Unit(benchmark::kMicrosecond);

void AtRestBullet(benchmark::State& state) {
  Raw raw;
  for (int i = 0; i < state.range(0); ++i) raw.Box(PilePlace(i));
  for (int i = 0; i < 300; ++i) raw.Step();
  for (auto _ : state) raw.Step();
  state.counters["sleeping"] = raw.Sleeping();
}
BENCHMARK(AtRestBullet)->Name("AtRest/bullet")->Arg(300)->Unit(benchmark::kMicrosecond);

void CarsOurs(benchmark::State& state) {
  Ours ours;
  Engine::Rigidbody& player = ours.Car({-1.5f, 0.9f, 0.0f});
  Engine::Rigidbody& opponent = ours.Car({1.5f, 0.9f, -10.0f});
  for (int i = 0; i < state.range(0); ++i) ours.Box(PiecePlace(i), glm::vec3(0.5f), 5.0f);
  // One simulated second lets the cars settle on their suspension and the pieces on the ground
  // before timing.
  for (int i = 0; i < 50; ++i) ours.Step();
  for (auto _ : state) {
    // Sideways speed is cleared and forward speed reset before each step, while the vertical speed
    // is kept so that gravity and suspension still act on the car.
    player.SetVelocity({0.0f, player.Velocity().y, 6.0f});
    opponent.SetVelocity({0.0f, opponent.Velocity().y, 6.0f});
    ours.Step();
  }
}
// At 6 units per second a car covers 0.12 per step, so 400 steps take it about 48 units forward,
// well inside the ground's edge at 100. A much larger count would drive the cars off it.
BENCHMARK(CarsOurs)->Name("Cars/ours")->Arg(100)->Iterations(400)->Unit(benchmark::kMicrosecond);

void CarsBullet(benchmark::State& state) {
  Raw raw;
  btRigidBody& player = raw.Car({-1.5f, 0.9f, 0.0f});
  btRigidBody& opponent = raw.Car({1.5f, 0.9f, -10.0f});
  for (int i = 0; i < state.range(0); ++i) raw.Box(PiecePlace(i), glm::vec3(0.5f), 5.0f);
  for (int i = 0; i < 50; ++i) raw.Step();
  for (auto _ : state) {
    // The same velocity rule as in the other car scene; the two must be changed together to remain
    // comparable.
    player.setLinearVelocity({0.0f, player.getLinearVelocity().y(), 6.0f});
    opponent.setLinearVelocity({0.0f, opponent.getLinearVelocity().y(), 6.0f});
    raw.Step();
  }
}
BENCHMARK(CarsBullet)->Name("Cars/bullet")->Arg(100)->Iterations(400)->Unit(benchmark::kMicrosecond);

void RemovalOurs(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Building the world, the boxes and the first three steps is kept out of the time.
    state.PauseTiming();
    auto ours = std::make_unique<Ours>();
    std::vector<Engine::Rigidbody*> bodies;
    // Rows of 100 with gaps of 0.5, so the boxes do not touch one another: box 250 is at x = 75, z
    // = 3.
    for (int i = 0; i < count; ++i) bodies.push_back(&ours->Box({1.5f * static_cast<float>(i % 100), 0.5f, 1.5f * static_cast<float>(i / 100)}));
    for (int i = 0; i < 3; ++i) ours->Step();
    state.ResumeTiming();
    // Objects are deactivated one by one and not destroyed, so freeing them is left to the untimed
    // reset below.
    for (auto* body : bodies) body->GameObject().SetActive(false);
    state.PauseTiming();
    ours.reset();
    // The timer must be running again when the iteration ends, because the benchmark loop stops it
    // itself after the last one.
    state.ResumeTiming();
  }
  // Counting boxes as items turns the result into a rate per box, so the rows for 1000 and 4000
  // can be compared directly.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RemovalOurs)->Name("Removal/ours")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void RemovalBullet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto raw = std::make_unique<Raw>();
    std::vector<btRigidBody*> bodies;
    for (int i = 0; i < count; ++i) bodies.push_back(&raw->Box({1.5f * static_cast<float>(i % 100), 0.5f, 1.5f * static_cast<float>(i / 100)}));
    for (int i = 0; i < 3; ++i) raw->Step();
    state.ResumeTiming();
    // Takes each body out of the Bullet world in the order it was added, which is also the order
    // used in RemovalOurs.
    for (auto* body : bodies) raw->Remove(*body);
    state.PauseTiming();
    raw.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(RemovalBullet)->Name("Removal/bullet")->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
