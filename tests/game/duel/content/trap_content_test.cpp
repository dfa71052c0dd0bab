#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/prefabs.h"
#include "game/content/map_prefabs.h"
#include "game/duel/traps/trap_base.h"
#include "tests/game/duel/duel_test_level.h"
#include "tests/game/duel/traps/trap_test_support.h"

namespace {

using Engine::SceneObject;

constexpr int kCarBodyLayer = 20;
constexpr float kDragSpeed = 3.0f;

// A loser dragged over the finish line at a steady speed, noting every trap volume it meets.
class DraggedCar : public Engine::Behaviour {
 public:
  float speed = 0.0f;
  int caught = 0;

 protected:
  void FixedUpdate() override {
    auto* body = GetComponent<Engine::Rigidbody>();
    const glm::vec3 velocity = body->Velocity();
    body->SetVelocity({0.0f, velocity.y, speed});
  }
  void OnTriggerEnter(Engine::Collider& other) override {
    if (other.CompareTag(Game::Trap::TrapBase::kTrapTag)) ++caught;
  }
};

struct Case {
  std::string kind;
  // The side the loser comes from: the player's (+z, dragged towards -z) or the opponent's.
  bool fromPlayersSide;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.kind << (c.fromPlayersSide ? " from the player's side" : " from the opponent's side"); }

std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.kind + (info.param.fromPlayersSide ? "_PlayersSide" : "_OpponentsSide");
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const char* kind : {"Ball", "Bridge", "Cannon", "Catapult", "Chimney", "Container", "Harvester", "Kamikaze",
                           "LavaHole", "Pendulum", "Pipe", "Saw", "SawHole", "SpikesHole", "SpikesWalls", "Tnt",
                           "Train", "Truck"}) {
    cases.push_back({kind, true});
    cases.push_back({kind, false});
  }
  return cases;
}

// Every packaged trap on a piece of road at its finish line (with a hole under the traps that need
// one), armed, then played as the loser reaches the line: it must catch the loser, and catch it
// again after a restore, as on a retried fight.
class TrapContentTest : public GameTesting::TrapTest, public testing::WithParamInterface<Case> {
 protected:
  TrapContentTest() { Game::Content::RegisterTrapPrefabs(); }

  void Road(bool hole) {
    auto& road = SceneObject::Create("Road");
    auto slab = [&](float from, float to) {
      auto& piece = Child(road, "Slab", {0.0f, -0.5f, (from + to) / 2.0f});
      piece.AddComponent<Engine::BoxCollider>().SetSize({10.0f, 1.0f, to - from});
      piece.SetLayer(9);
    };
    if (hole) {
      slab(-40.0f, -3.0f);
      slab(3.0f, 40.0f);
    } else {
      slab(-40.0f, 40.0f);
    }
  }

  DraggedCar& Loser(bool fromPlayersSide) {
    auto& car = SceneObject::Create("Loser");
    car.SetLayer(kCarBodyLayer);
    car.Transform().SetPosition({0.0f, 0.8f, fromPlayersSide ? 4.5f : -4.5f});
    car.AddComponent<Engine::BoxCollider>().SetSize({2.0f, 1.4f, 4.0f});
    auto& body = car.AddComponent<Engine::Rigidbody>();
    body.SetMass(1200.0f);
    auto& dragged = car.AddComponent<DraggedCar>();
    dragged.speed = fromPlayersSide ? -kDragSpeed : kDragSpeed;
    return dragged;
  }

  // Steps until the loser is caught, at most the seconds given; the seconds it took.
  double CatchTime(DraggedCar& loser, double limit) {
    const int before = loser.caught;
    for (int step = 0; step < static_cast<int>(limit / kStep); ++step) {
      if (loser.caught > before) return step * kStep;
      Steps(1);
    }
    return loser.caught > before ? limit : -1.0;
  }
};

TEST_P(TrapContentTest, ThePackagedTrapCatchesTheLoserAndDoesSoAgainAfterARestore) {
  const Case c = GetParam();
  auto* root = Engine::Prefabs::Instantiate("Traps/" + c.kind);
  ASSERT_NE(root, nullptr);
  auto* trap = root->GetComponentInChildren<Game::Trap::TrapBase>();
  ASSERT_NE(trap, nullptr);
  for (const std::string* sound : {&trap->PrepareSound, &trap->PlaySound}) {
    if (!sound->empty()) EXPECT_NE(SoundsController::Instance()->FindSource(*sound), nullptr) << *sound;
  }
  Road(trap->requireTerrainHole);
  auto& level = SceneObject::Create("Level").AddComponent<GameTesting::DuelTestLevel>();

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first fight" : "retried fight");
    trap->Prepare();
    Seconds(0.5);
    auto& loser = Loser(c.fromPlayersSide);
    // The loser reaches the line: the match decides and the trap goes off.
    Seconds(0.1);
    EXPECT_EQ(loser.caught, 0) << "nothing catches a car before the trap goes off";
    level.loserPosition = loser.Transform().Position();
    trap->Play();
    const double caughtAfter = CatchTime(loser, 4.0);
    EXPECT_GE(caughtAfter, 0.0) << "not caught within 4 s";
    Seconds(1.0);
    trap->Restore();
    Engine::Destroy(loser.GameObject());
    Steps(2);
  }
  EXPECT_EQ(played, 2);
  EXPECT_EQ(CountLogs(Engine::LogKind::Error), 0);
  EXPECT_EQ(CountLogs(Engine::LogKind::Warning), 0);
  EXPECT_EQ(CountLogs(Engine::LogKind::Exception), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TrapContentTest, testing::ValuesIn(AllCases()), CaseName);

}  // namespace
