// The match's cost on real physics at the fixed step of 0.02 s. WholeFight runs fights headless
// back to back and reports simulated seconds per wall-clock second; StepCost times one physics
// step of a running fight with both cars' drive and the match (1) beside the same bodies with the
// drive and the match switched off (0); RawBullet steps the same bodies (a ground, two car bodies of
// a tonne on four ray-cast wheels each, their velocities set every step as the match sets them) in
// Bullet directly.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/app_paths.h"
#include "engine/core/console.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/storage/prefs.h"
#include "game/content/car_prefabs.h"
#include "game/content/duel_car_content.h"
#include "game/content/match_content.h"
#include "game/content/sounds_content.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/rope/bone_rope.h"
#include "game/foundation/transitions/transitions_manager.h"
#include "tests/game/duel/match/match_test_support.h"

namespace {

constexpr double kStep = 0.02;
using State = Game::Car::VersusManager::State;

// The match of the gameplay scene on a road, both cars with the default car's model, in a real
// framework run (the cars read remote values), as the match's tests build it.
class MatchWorld : public GameTesting::MatchTest {
 public:
  void TestBody() override {}

  MatchWorld() {
    BuildMatch();
    level->lastOpponentOfMap = true;
    player = playerCar;
    opponent = opponentCar;
  }

  Engine::World& world = world_;
  Game::Car::CarFacade* player = nullptr;
  Game::Car::CarFacade* opponent = nullptr;
  using MatchTest::versus;

  void Start(int playerEngineLead) {
    versus->Restore();
    versus->Play();
    player->upgrades.engine = opponent->upgrades.engine + playerEngineLead;
  }

  // Both drivers shift at the centre of the shift window.
  void Step() {
    for (auto* car : {player, opponent}) {
      if (car->engineRPM >= car->Config().bestRpmToChangeGear) car->GearUp();
    }
    world.StepFrames(1, kStep);
  }
};

void WholeFight(benchmark::State& state) {
  MatchWorld scene;
  double simulated = 0.0;
  int fights = 0;
  for (auto _ : state) {
    scene.Start(1);
    for (int i = 0; i < 6000 && scene.versus->CurrentState() != State::Complete; ++i) {
      scene.Step();
      simulated += kStep;
    }
    ++fights;
  }
  state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["fight_s"] = fights > 0 ? simulated / fights : 0.0;
}
BENCHMARK(WholeFight)->Unit(benchmark::kMillisecond)->UseRealTime();

void StepCost(benchmark::State& state) {
  const bool driveAndMatch = state.range(0) != 0;
  MatchWorld scene;
  // Equal cars in first gear pull to a standstill: the fight runs for as long as it is timed.
  scene.Start(0);
  scene.world.StepFrames(100, kStep);
  if (!driveAndMatch) {
    scene.versus->SetEnabled(false);
    scene.player->SetEnabled(false);
    scene.opponent->SetEnabled(false);
  }
  for (auto _ : state) scene.world.StepFrames(1, kStep);
  state.counters["playing"] = scene.versus->CurrentState() == State::Playing ? 1 : 0;
}
BENCHMARK(StepCost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same bodies in Bullet alone.
class RawMatch {
 public:
  RawMatch() : groundShape_({20.0f, 0.5f, 200.0f}), carShape_({0.8f, 0.4f, 1.6f}) {
    world_.setGravity({0.0f, -9.81f, 0.0f});
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &groundShape_);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {0.0f, -0.5f, 0.0f});
    ground_ = std::make_unique<btRigidBody>(info);
    world_.addRigidBody(ground_.get());
    for (float z : {5.0f, -5.0f}) AddCar(z);
  }
  ~RawMatch() {
    for (auto& vehicle : vehicles_) world_.removeAction(vehicle.get());
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    world_.removeRigidBody(ground_.get());
  }

  void Step() {
    // What the match does in a standstill: both cars move at the difference of their speeds.
    for (auto& body : bodies_) {
      btVector3 velocity = body->getLinearVelocity();
      velocity.setZ(0.0f);
      body->setLinearVelocity(velocity);
    }
    world_.stepSimulation(kStep, 0, kStep);
  }

 private:
  void AddCar(float z) {
    btVector3 inertia;
    carShape_.calculateLocalInertia(1000.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1000.0f, nullptr, &carShape_, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), {0.0f, 0.7f, z});
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody& chassis = *bodies_.back();
    chassis.setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(&chassis);
    raycasters_.push_back(std::make_unique<btDefaultVehicleRaycaster>(&world_));
    btRaycastVehicle::btVehicleTuning tuning;
    vehicles_.push_back(std::make_unique<btRaycastVehicle>(tuning, &chassis, raycasters_.back().get()));
    auto& vehicle = *vehicles_.back();
    vehicle.setCoordinateSystem(0, 1, 2);
    for (float x : {-0.8f, 0.8f}) {
      for (float wz : {-1.2f, 1.2f})
        vehicle.addWheel({x, -0.3f, wz}, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.4f, tuning, wz > 0);
    }
    world_.addAction(&vehicle);
  }

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape groundShape_;
  btBoxShape carShape_;
  std::unique_ptr<btRigidBody> ground_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btDefaultVehicleRaycaster>> raycasters_;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles_;
};

void RawBullet(benchmark::State& state) {
  RawMatch raw;
  for (int i = 0; i < 100; ++i) raw.Step();
  for (auto _ : state) raw.Step();
}
BENCHMARK(RawBullet)->Unit(benchmark::kMicrosecond);

}  // namespace

// The scene is built as the match's tests build theirs, which expects a running test: the
// benchmarks run inside one.
TEST(MatchBench, Run) { benchmark::RunSpecifiedBenchmarks(); }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
