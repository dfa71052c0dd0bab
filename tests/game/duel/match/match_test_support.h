#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/random.h"

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "game/content/match_content.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_object.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/rope/bone_rope.h"
#include "tests/game/duel/car/car_test_support.h"

namespace GameTesting {

// The shipped match (AddMatch with its tuning and difficulty) under the level stand-in, on a road
// with the finish line at the level's finish position, both cars with a shipped model, restored to
// their start. Physics is stepped one fixed step of 0.02 s per frame.
class MatchTest : public CarTest {
 protected:
  MatchTest() {
    Engine::AppPaths::SetResourcesDirectory(std::nullopt);
    const auto shipped = Engine::AppPaths::DataPath();
    const auto runResources = root_ / "resources";
    Engine::AppPaths::SetResourcesDirectory(runResources);
    std::filesystem::copy(shipped / "Match", runResources / "Match", std::filesystem::copy_options::recursive);
    Engine::Input::Reset();
  }
  ~MatchTest() override { Engine::Input::Reset(); }

  static constexpr std::int32_t kSceneSeed = 1;

  // An empty model name leaves that car without a model (and the rope without that end).
  void BuildMatch(const std::string& remote = "{}", const std::string& playerModel = "Digger",
                  const std::string& opponentModel = "Digger") {
    // Both drivers draw their shift points from the shared sequence, the first ones when they are
    // created: a fight is the same on every run only when the sequence starts from a known seed.
    Engine::Random::InitState(kSceneSeed);
    StartScene(remote);
    Ground();
    auto& finish = Trigger("FinishLine", level->finishPosition, {40.0f, 10.0f, 0.5f});
    finish.GameObject().SetTag(std::string(Game::Car::CarFacade::kFinishTag));
    versus = &Game::Content::AddMatch(level->GameObject(), 3);
    level->versus = versus;
    level->player = versus->player;
    player = versus->player.Get();
    playerCar = versus->playerCarFacade.Get();
    opponentCar = versus->opponentCarFacade.Get();
    ASSERT_NE(player, nullptr);
    if (!playerModel.empty()) ASSERT_NE(ChangeCar(*playerCar, playerModel), nullptr);
    if (!opponentModel.empty()) ASSERT_NE(ChangeCar(*opponentCar, opponentModel), nullptr);
    // As the level does once both models are in: the rope between their hooks, shown.
    if (auto* rope = versus->rope.Get()) {
      if (playerCar->car) rope->lineStart = playerCar->car->hook;
      if (opponentCar->car) rope->lineEnd = opponentCar->car->hook;
      rope->SetEnabled(true);
      rope->Show();
    }
    versus->Restore();
    Steps(10);
  }

  // One frame with input fed before it.
  void Frame(const std::function<void()>& feed) {
    Engine::Input::BeginFrame();
    feed();
    Steps(1);
  }

  static Engine::BoxCollider& Trigger(const std::string& name, glm::vec3 position, glm::vec3 size) {
    auto& object = Engine::SceneObject::Create(name);
    object.Transform().SetPosition(position);
    auto& box = object.AddComponent<Engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return box;
  }

  // The player's engine upgrades, on the profile and on the car it drives.
  void SetPlayerEngine(int level) {
    player->Upgrades().engine = level;
    playerCar->upgrades.engine = level;
  }

  // Steps until the match is complete or the time runs out; the simulated seconds it took.
  std::optional<double> RunUntilComplete(double maxSeconds, const std::function<void()>& eachStep = {}) {
    const int steps = static_cast<int>(maxSeconds / kStep);
    for (int i = 0; i < steps; ++i) {
      if (versus->CurrentState() == Game::Car::VersusManager::State::Complete) return i * kStep;
      Steps(1);
      if (eachStep) eachStep();
    }
    return std::nullopt;
  }

  // Steps until the match has left Playing.
  std::optional<double> RunUntilDecided(double maxSeconds) {
    const int steps = static_cast<int>(maxSeconds / kStep);
    for (int i = 0; i < steps; ++i) {
      if (versus->IsCarReachedLine()) return i * kStep;
      Steps(1);
    }
    return std::nullopt;
  }

  Game::Car::VersusManager* versus = nullptr;
  Game::Player::PlayerFacade* player = nullptr;
  Game::Car::CarFacade* playerCar = nullptr;
  Game::Car::CarFacade* opponentCar = nullptr;
};

}  // namespace GameTesting
