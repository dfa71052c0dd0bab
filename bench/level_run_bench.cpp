// A whole level of the duel, headless and unpaced, through the game as the executable runs it: the
// gameplay scene's level plays every fight of the current level with a strong player, the screens'
// calls made here between the fights (the plain reward, the next opponent's drive-in, the restore),
// until the level has moved on. "x_real_time" is simulated seconds per wall-clock second; the
// "fight_" counters are what the physics world held on average while a fight was playing.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "bench/game_in_gameplay.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/world.h"
#include "engine/time/frame_loop.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/level/level_state_machine.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/start_mini_game_window.h"

namespace {

constexpr int kPlayerEngine = 10;
// Simulated seconds a level may take before the bench gives up on it.
constexpr double kMaxLevelSeconds = 900.0;

class LevelRunner {
 public:
  explicit LevelRunner(Engine::FrameLoop& loop) : loop_(loop) {}

  double SimulatedSeconds() const { return frames_ * loop_.SimulatedFrameDelta(); }
  // The physics world's census averaged over the frames a fight was playing.
  double MeanOverFights(std::size_t Engine::PhysicsWorld::Census::*field) const {
    return fightFrames_ > 0 ? static_cast<double>(census_.*field) / static_cast<double>(fightFrames_) : 0.0;
  }

  // Every fight of the current level, until the level facade plays another level.
  void PlayLevel() {
    auto* level = Game::Level::LevelFacade::Instance();
    if (level == nullptr) throw std::runtime_error("no level in the gameplay scene");
    const long limit = frames_ + static_cast<long>(kMaxLevelSeconds / loop_.SimulatedFrameDelta());
    auto* started = level->currentConfig();
    auto* match = level->VersusManager();
    std::optional<Game::Car::RewardInfo> reward;
    Engine::Connection completed = match->Completed.Connect([&](const Game::Car::RewardInfo& r) { reward = r; });
    while (frames_ < limit) {
      RunUntil([&] { return level->IsConfigReady(); }, limit);
      level->Player()->Upgrades().engine = kPlayerEngine;
      match->playerCarFacade->upgrades.engine = kPlayerEngine;
      reward.reset();
      match->Play();
      // The start mini-game waits for the player's tap on its swinging needle.
      if (match->CurrentState() == Game::Car::VersusManager::State::StartMiniGame) {
        auto* window = Game::UI::StartMiniGameWindow::Instance();
        if (auto* needle = window != nullptr ? window->StartIndicator() : nullptr) needle->Stop();
      }
      RunUntil([&] { return reward.has_value(); }, limit);
      if (!reward) break;
      level->Player()->AddCash(reward->totalReward);
      if (reward->isWon && (level->IsLastOpponentOfMapNow() || !reward->newUnlockedCar.empty())) {
        if (!reward->newUnlockedCar.empty()) {
          level->Player()->AddCar(reward->newUnlockedCar);
          level->ChangePlayerCar(reward->newUnlockedCar);
        }
        level->Restore();
      } else if (reward->isWon && !level->IsSpecialLevelNow()) {
        level->stateMachine()->ChangeOpponent();
        level->ChangeToNextOpponent();
        Run(static_cast<long>(level->changeCarDuration / loop_.SimulatedFrameDelta()) + 5);
        level->Restore();
      } else {
        level->Restore();
        level->stateMachine()->Continue();
      }
      RunUntil([&] { return level->IsConfigReady(); }, limit);
      if (level->currentConfig() != started) return;
    }
    throw std::runtime_error("the level did not end in time");
  }

 private:
  void Run(long frames) {
    for (long i = 0; i < frames; ++i) Frame();
  }
  void RunUntil(const std::function<bool()>& condition, long limit) {
    while (!condition() && frames_ < limit) Frame();
  }
  void Frame() {
    loop_.RunSimulatedFrame();
    ++frames_;
    auto* level = Game::Level::LevelFacade::Instance();
    auto* match = level != nullptr ? level->VersusManager() : nullptr;
    auto* physics = Engine::PhysicsWorld::TryCurrent();
    if (match == nullptr || physics == nullptr || match->CurrentState() != Game::Car::VersusManager::State::Playing) return;
    const auto census = physics->TakeCensus();
    census_.bodies += census.bodies;
    census_.awakeBodies += census.awakeBodies;
    census_.kinematicBodies += census.kinematicBodies;
    census_.colliders += census.colliders;
    census_.wheels += census.wheels;
    census_.touchingPairs += census.touchingPairs;
    ++fightFrames_;
  }

  Engine::FrameLoop& loop_;
  long frames_ = 0;
  Engine::PhysicsWorld::Census census_;  // sums over fightFrames_
  long fightFrames_ = 0;
};

void WholeLevelUnpaced(benchmark::State& state) {
  LevelRunner runner(
      RopeDuel::Bench::GameInGameplay("/tmp/rope-duel-level-bench-XXXXXX", [] { return Game::Level::LevelFacade::Instance() != nullptr; })
          .World()
          .Loop());
  for (auto _ : state) runner.PlayLevel();
  state.counters["x_real_time"] = benchmark::Counter(runner.SimulatedSeconds(), benchmark::Counter::kIsRate);
  state.counters["simulated_s_per_level"] = runner.SimulatedSeconds() / static_cast<double>(state.iterations());
  using Census = Engine::PhysicsWorld::Census;
  state.counters["fight_bodies"] = runner.MeanOverFights(&Census::bodies);
  state.counters["fight_awake_bodies"] = runner.MeanOverFights(&Census::awakeBodies);
  state.counters["fight_kinematic_bodies"] = runner.MeanOverFights(&Census::kinematicBodies);
  state.counters["fight_colliders"] = runner.MeanOverFights(&Census::colliders);
  state.counters["fight_touching_pairs"] = runner.MeanOverFights(&Census::touchingPairs);
}
BENCHMARK(WholeLevelUnpaced)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return RopeDuel::Bench::RunBenchmarksThenShutDown(argc, argv); }
