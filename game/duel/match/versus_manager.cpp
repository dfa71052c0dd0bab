/*
 * Runs a tug-of-war between two cars joined by a rope, from the start through the ending to the
 * payout. Play picks a start with or without the mini-game; both lead to ChangeToPlayingState, and
 * from then on FixedUpdate dispatches on currentState_. A car's ReachedLine signal decides the
 * fight and selects the ending, whose step methods finish in CompleteLevel, which raises the
 * reward once and disables the component. Restore must run before the next fight: it clears the
 * per-fight state and enables the component again.
 */
#include "game/duel/match/versus_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/storage/prefs.h"
#include "engine/time/time.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_pieces.h"
#include "game/duel/car/car_single_piece.h"
#include "game/duel/car/car_wheel.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/car/skid_marks_pool.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/hud/half_circle_start_indicator.h"
#include "game/duel/hud/start_mini_game_window.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/match/versus_maneger_config.h"
#include "game/duel/player/player_facade.h"
#include "game/duel/player/pointer_input.h"
#include "game/duel/rope/bone_rope.h"
#include "game/duel/seams/ads_banner.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/sounds/sound_source.h"
#include "game/foundation/sounds/sounds_controller.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Game::Car {

namespace {

using MiniGameMode = ::Game::UI::StartMiniGameWindow::MiniGameMode;

// Stands in when no config is assigned, so Config() can hand out a reference without a null check
// at its callers.
const VersusManegerConfig& DefaultConfig() {
  static const VersusManegerConfig config;
  return config;
}

const UpgradesEconomyConfig& DefaultEconomy() {
  static const UpgradesEconomyConfig economy;
  return economy;
}

// Degrees in -180..180.
float Signed(float degrees) {
  // The remainder keeps the sign of its input, so both sides need folding: 270 becomes -90 and
  // -190 becomes 170.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

// The cars stand back to back: the player's car faces positive z with the identity rotation, the
// opponent's negative z.
const glm::quat kOpponentFacing = ::Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);

// Takes the caller's handle by reference and empties it even when there is no manager, so a
// stopped step is not mistaken for a running one.
void StopTransition(std::shared_ptr<::Utils::Transition>& transition) {
  if (!transition) return;
  if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(transition);
  transition.reset();
}

// The result can be null, with the completion already run before the caller gets it. A completion
// that starts the same step again would therefore recurse without end when there is no manager;
// such callers check for the manager themselves.
std::shared_ptr<::Utils::Transition> StartTransition(float duration, ::Utils::Transition::OnUpdate updated,
                                                     std::function<void()> completed) {
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (!transitions) {
    // Without the scene's timers the step happens at once.
    if (updated) updated(1.0f);
    if (completed) completed();
    return nullptr;
  }
  return transitions->StartTransition(duration, std::move(updated), std::move(completed));
}

// Only the z part is replaced, so falling and sideways movement stay with the physics.
void SetVelocityZ(CarFacade& car, float z) {
  if (auto* body = car.rb.Get()) {
    glm::vec3 velocity = body->Velocity();
    velocity.z = z;
    body->SetVelocity(velocity);
  }
}

float VelocityZ(const CarFacade& car) {
  const auto* body = car.rb.Get();
  return body ? body->Velocity().z : 0.0f;
}

// Falls back to the car's own position while its model or hook is absent, so rope lengths can
// still be computed.
glm::vec3 HookPosition(const CarFacade& car) {
  const auto* model = car.car.Get();
  if (model && model->hook) return model->hook->Position();
  return car.Transform().Position();
}

// The pose goes to both the transform and the body, so that neither goes on with the old one.
void SetPose(CarFacade& car, glm::vec3 position, glm::quat rotation) {
  car.Transform().SetPositionAndRotation(position, rotation);
  if (auto* body = car.rb.Get()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  }
}

}  // namespace

// ---- creation ----

void VersusManager::Awake() {
  // No Update or FixedUpdate runs until Restore enables the match; OnReachedLine also ignores
  // signals while it is off.
  SetEnabled(false);
  level_ = Level::IDuelLevel::Instance();
  cars_.clear();
  for (auto* car : GameObject().GetComponentsInChildren<CarFacade>(true)) cars_.emplace_back(car);
  // Cars assigned in the scene win; otherwise the order in the hierarchy decides, first the
  // player's and then the opponent's. CorrectRotations relies on the same order in cars_.
  if (!playerCarFacade && !cars_.empty()) playerCarFacade = cars_[0];
  if (!opponentCarFacade && cars_.size() > 1) opponentCarFacade = cars_[1];
  player = GameObject().GetComponentInChildren<Player::PlayerFacade>(true);
  piece_ = GameObject().GetComponentInChildren<CarSinglePiece>(true);
  analytics_ = std::make_unique<VersusAnalytics>(level_.Get(), player.Get());
  reachedLine_.clear();
  for (const auto& car : cars_) {
    // The handler captures a bare this, so the connections are kept in reachedLine_ and dropped in
    // OnDestroy.
    reachedLine_.push_back(car->ReachedLine.Connect([this](CarFacade& reached) { OnReachedLine(reached); }));
  }
  // The cars rest on their bodies until a match starts.
  ToggleGroundWheelsCollisions(false);

  // Without a remote service the multiplier keeps its present value. With one, the table is
  // applied now if it has arrived, else when the ready event fires.
  if (!RemoteConfig::Service()) return;
  if (RemoteConfig::IsReady()) {
    ApplyRemoteValues(RemoteConfig::Service()->RemoteConfig());
  } else {
    RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &VersusManager::ApplyRemoteValues);
    subscribedToRemoteValues_ = true;
  }
}

void VersusManager::OnDestroy() {
  if (subscribedToRemoteValues_) {
    RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &VersusManager::ApplyRemoteValues);
    subscribedToRemoteValues_ = false;
  }
  // The timers and signal handlers capture this without a reference check, so they are cut before
  // the object goes. The weave timer is not part of StopTimedSteps and is stopped on its own.
  StopTimedSteps();
  StopTransition(currentTurnTransition_);
  reachedLine_.clear();
  obstacleHit_.Disconnect();
  indicatorStopped_.Disconnect();
}

void VersusManager::ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values) {
  // Unsubscribing first makes this a one-time step, and clearing the flag keeps OnDestroy from
  // removing the handler twice.
  if (subscribedToRemoteValues_) {
    RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &VersusManager::ApplyRemoteValues);
    subscribedToRemoteValues_ = false;
  }
  const auto found = values.find(std::string(kDifficultyMultiplierKey));
  // A missing or empty value is taken as "not set" and passes without the warning that a malformed
  // number gets.
  if (found == values.end() || found->second.empty()) return;
  if (auto multiplier = ::Game::RemoteConfig::ParseFiniteReal(found->second)) {
    difficultyMultiplier = *multiplier;
  } else {
    ::Engine::Console::Warning("Remote value \"" + std::string(kDifficultyMultiplierKey) + "\" is not a number (\"" +
                                   found->second + "\"); the multiplier stays.",
                               this);
  }
}

const VersusManegerConfig& VersusManager::Config() const { return config ? *config : DefaultConfig(); }

// Prefers the level found in Awake and looks up the singleton again when that is absent, as for a
// match created before its level.
Level::IDuelLevel* VersusManager::LevelView() const {
  if (auto* own = level_.Get()) return own;
  return Level::IDuelLevel::Instance();
}

CarFacade* VersusManager::PlayerCar() const { return playerCarFacade.Get(); }
CarFacade* VersusManager::OpponentCar() const { return opponentCarFacade.Get(); }

VersusAnalytics& VersusManager::Analytics() {
  // Usually built in Awake; this covers calls that come earlier.
  if (!analytics_) analytics_ = std::make_unique<VersusAnalytics>(LevelView(), player.Get());
  return *analytics_;
}

std::int32_t VersusManager::LostCounter() {
  // The stored number is read once and then kept in lostCounter_, which OnPlayerLose updates
  // together with the store.
  if (!lostCounter_) lostCounter_ = ::Engine::Prefs::GetInt(kLostCounterKey, 0);
  return *lostCounter_;
}

glm::vec3 VersusManager::CurrentPlayerStartPosition() const {
  const auto* view = LevelView();
  const glm::vec3 finish = view ? view->CurrentFinishPosition() : glm::vec3(0.0f);
  // The cars start on opposite sides of the line: with the finish at z 100 and a distance of 5,
  // the player's car stands at 105 and the opponent's at 95. Driving away from the line means z
  // rising for the player and falling for the opponent.
  return finish + glm::vec3(0.0f, 0.0f, Config().distanceFromFinishLine);
}

glm::vec3 VersusManager::CurrentOpponentStartPosition() const {
  const auto* view = LevelView();
  const glm::vec3 finish = view ? view->CurrentFinishPosition() : glm::vec3(0.0f);
  return finish - glm::vec3(0.0f, 0.0f, Config().distanceFromFinishLine);
}

// The switch belongs to the pair of layers and not to one car, so the wheels of both cars change
// together.
void VersusManager::ToggleGroundWheelsCollisions(bool collide) {
  ::Engine::Physics::IgnoreLayerCollision(groundLayer, wheelLayer, !collide);
}

// ---- starting ----

void VersusManager::Play() {
  // The try is counted before the start mode is chosen, so a fight abandoned during the mini-game
  // has been counted as well.
  Analytics().SendPlayEvent();
  Played.Raise();
  ::Game::AdsBanner::ShowBanner();
  auto* window = ::Game::UI::StartMiniGameWindow::Instance();
  auto* indicator = window ? window->StartIndicator() : nullptr;
  // Input stays off in every mode except the one that goes on to PlayMiniGame, which turns it on.
  if (indicator) indicator->ListenInput = false;
  const MiniGameMode mode = window ? window->Mode() : MiniGameMode::Off;
  switch (mode) {
    // Here the indicator was already played in the main window, so its last score is used instead
    // of asking again.
    case MiniGameMode::InMainWindow: StartGameplay(::Game::Gameplay::HalfCircleStartIndicator::LastScore()); break;
    case MiniGameMode::InGameplayBegining:
      if (indicator) {
        PlayMiniGame();
      } else {
        StartGameplay();
      }
      break;
    case MiniGameMode::Off:
    default: StartGameplay(); break;
  }
}

// The start without a score leaves startIndicatorBonus_ alone and favours no car.
void VersusManager::StartGameplay() {
  for (const auto& car : cars_) {
    if (!car) continue;
    car->maxVelocity = Config().maxVelocity;
    car->Play();
    // The engines wait for the playing state.
    car->engine = false;
  }
  SetOpponentStats();
  if (auto* profile = player.Get()) profile->Play();
  StartObstacleCounting();
  ToggleGroundWheelsCollisions(true);
  // Comes last because it turns the engines on, which needs the cars, the opponent's stats and the
  // wheel collisions to be ready.
  ChangeToPlayingState();
}

void VersusManager::StartGameplay(float score) {
  // Dropped first, so that a further stop signal from the indicator cannot start the same fight
  // twice.
  indicatorStopped_.Disconnect();
  StopDrift();
  // The mini-game's wheel spin ends with it; only the favoured car spins on.
  ClearStartSpin();
  // The closer the score is to 0, the better: 0 gives the full bonus of 1, and -0.8 gives 0.2.
  // Above 0.5 the player's car gets the push; at exactly 0.5 or below the opponent's does.
  startIndicatorBonus_ = 1.0f - std::abs(score);
  for (const auto& car : cars_) {
    if (!car) continue;
    car->maxVelocity = Config().maxVelocity;
    car->Play();
    car->engine = false;
  }

  CarFacade* favoured = startIndicatorBonus_ > 0.5f ? PlayerCar() : OpponentCar();
  if (favoured) {
    // A push over this physics step: as an instant impulse the tuned value would throw a car of a
    // tonne twenty metres before the fight began and drag the other over the line with it.
    if (auto* body = favoured->rb.Get()) {
      body->AddForce(favoured->Transform().Forward() * Config().bonusForceImpuse, ::Engine::ForceMode::Force);
    }
    ::Engine::Ref<CarObject> model = favoured->car;
    if (auto* burning = model.Get()) {
      burning->isBurningGum = true;
      burning->OmmitIsGroundedWhenIsBurningGum = true;
      StopTransition(startBurnTransition_);
      startBurnTransition_ = StartTransition(
          kStartBurnDuration,
          [model](float) {
            // Set again on each update, because PlayingUpdate clears the flag on whichever car is
            // the slower one.
            if (auto* live = model.Get()) live->isBurningGum = true;
          },
          [this, model] {
            startBurnTransition_.reset();
            // The model is held by reference and looked up again, as it may have been replaced or
            // destroyed while the timer ran.
            if (auto* live = model.Get()) {
              live->isBurningGum = false;
              live->OmmitIsGroundedWhenIsBurningGum = false;
            }
          });
    }
  }

  auto* window = ::Game::UI::StartMiniGameWindow::Instance();
  const MiniGameMode mode = window ? window->Mode() : MiniGameMode::Off;
  if (mode == MiniGameMode::Off) {
    ChangeToPlayingState();
  } else {
    StopTransition(playingDelayTransition_);
    // The cars are already in play here but their engines are off; ChangeToPlayingState turns them
    // on when the delay is over. Restore and CompleteLevel cancel the wait.
    playingDelayTransition_ = StartTransition(Config().playingStateDelay, {}, [this] {
      playingDelayTransition_.reset();
      ChangeToPlayingState();
    });
  }
  SetOpponentStats();
  if (auto* profile = player.Get()) profile->Play();
  StartObstacleCounting();
  ToggleGroundWheelsCollisions(true);
}

void VersusManager::PlayMiniGame() {
  auto* window = ::Game::UI::StartMiniGameWindow::Instance();
  auto* indicator = window ? window->StartIndicator() : nullptr;
  // The indicator is looked up again, and the fight starts without a score when it is not there,
  // so the match cannot get stuck waiting for a stop signal.
  if (!indicator) {
    StartGameplay();
    return;
  }
  indicator->Show();
  indicator->Play();
  indicator->ListenInput = true;
  indicatorStopped_ = indicator->Stopped.Connect([this](float score) { StartGameplay(score); });
  // The state has to be set for the drift to go on: each drift's completion starts another one
  // only while it is StartMiniGame.
  currentState_ = State::StartMiniGame;
  for (const auto& car : cars_) {
    auto* model = car ? car->car.Get() : nullptr;
    if (!model) continue;
    model->isBurningGum = true;
    model->OmmitIsGroundedWhenIsBurningGum = true;
    model->SetEnabled(true);
    DriftModel(*model);
  }
}

// Swings the model to a random yaw and, on completion, calls itself for the next swing. The chain
// ends when the state leaves StartMiniGame, when the model is gone or when StopDrift cancels it.
void VersusManager::DriftModel(CarObject& model) {
  // Without the scene's timers there is no drift (each would follow the last at once, for ever).
  if (!::Utils::TransitionsManager::Instance()) return;
  ::Engine::Ref<CarObject> ref(&model);
  const glm::quat from = model.Transform().LocalRotation();
  const glm::quat to =
      ::Engine::Quaternion::Euler(0.0f, ::Engine::Random::Range(-kDriftYawDegrees, kDriftYawDegrees), 0.0f);
  // The completion knows its own transition only weakly: a strong hold would keep both alive.
  auto self = std::make_shared<std::weak_ptr<::Utils::Transition>>();
  auto drift = StartTransition(
      kDriftDuration,
      [ref, from, to](float progress) {
        // Progress is capped at 1, so a long last frame cannot turn the model past its target.
        if (auto* live = ref.Get()) {
          live->Transform().SetLocalRotation(::Engine::Quaternion::Lerp(from, to, std::min(progress, 1.0f)));
        }
      },
      [this, ref, self] {
        // The finished swing leaves the list before the next is added, so driftTransitions_ holds
        // the running ones and does not grow during a long mini-game.
        if (auto finished = self->lock()) std::erase(driftTransitions_, finished);
        if (currentState_ != State::StartMiniGame) return;
        if (auto* live = ref.Get()) DriftModel(*live);
      });
  *self = drift;
  // Kept so that StopDrift can cancel the swings of both cars.
  if (drift) driftTransitions_.push_back(drift);
}

void VersusManager::ClearStartSpin() {
  for (const auto& car : cars_) {
    auto* model = car ? car->car.Get() : nullptr;
    if (!model) continue;
    model->isBurningGum = false;
    model->OmmitIsGroundedWhenIsBurningGum = false;
  }
}

void VersusManager::StopDrift() {
  for (auto& drift : driftTransitions_) StopTransition(drift);
  driftTransitions_.clear();
}

void VersusManager::SetOpponentStats() {
  auto* opponent = OpponentCar();
  if (!opponent) return;
  const auto* profile = player.Get();
  // Without a profile the level is 0, which makes the curve's part of the strength 0 as well.
  const std::int32_t level = profile ? profile->unlockedLevel() : 0;
  const float levelValue = static_cast<float>(level);
  // The curve is a factor on the level, not the strength itself: at level 10 a curve value of 0.5
  // and a multiplier of 1 give 5. The two bonuses are then added unscaled, and both apply to a
  // boss on a special level.
  float strength = difficulty.Evaluate(levelValue) * levelValue * difficultyMultiplier;
  const auto* view = LevelView();
  if (level >= kBossFromLevel && view && view->IsCurrentOpponentBoss()) strength += kBossStrengthBonus;
  if (view && view->IsSpecialLevelNow()) strength += kSpecialLevelStrengthBonus;
  const float softening =
      std::clamp(static_cast<float>(losesInRow_) * kLossEngineReduction, 0.0f, kMaxLossEngineReduction);
  // Halves go to the even neighbour (the default rounding mode).
  opponent->upgrades.engine = static_cast<std::int32_t>(std::nearbyint(std::max(strength - softening, 0.0f)));
}

void VersusManager::StartObstacleCounting() {
  // A second start must not leave two handlers connected, or each hit would pay twice.
  obstacleHit_.Disconnect();
  auto* car = PlayerCar();
  auto* detector = car ? car->collisionDetector.Get() : nullptr;
  if (!detector) return;
  obstacleHit_ = detector->CollisionEnteredFirstTime.Connect(
      [this](const ::Engine::Collision& collision) { OnObstacleHit(collision); });
}

void VersusManager::StopObstacleCounting() { obstacleHit_.Disconnect(); }

// Pays per first contact that the detector reports. The sum is paid out by ComputeReward and set
// to 0 by Restore.
void VersusManager::OnObstacleHit(const ::Engine::Collision&) { obstaclesBonusCash_ += Config().cashForObstacle; }

void VersusManager::ChangeToPlayingState() {
  StopDrift();
  // Must precede TurningComplete, which returns at once outside Playing, so the wheels would
  // otherwise never begin to weave.
  currentState_ = State::Playing;
  turnToggle_ = ::Engine::Random::Value() > 0.5f;
  TurningComplete();
  for (const auto& car : cars_) {
    if (car) car->engine = true;
  }
}

// Runs one side of the steering weave and sets the timer for the next. It is both the first call
// and the timer's completion, and leaving the Playing state is enough to end the chain.
void VersusManager::TurningComplete() {
  if (currentState_ != State::Playing) return;
  const auto& tuning = Config();
  const float angle = ::Engine::Random::Range(tuning.minTurningAngle, tuning.maxTurningAngle);
  // The sign alternates along cars_ and flips from side to side: with an angle of 20 the cars get
  // 20 and -20, and on the next side the first car gets a negative angle.
  float target = turnToggle_ ? angle : -angle;
  for (const auto& car : cars_) {
    auto* model = car ? car->car.Get() : nullptr;
    if (model) {
      for (const auto& wheel : model->steeringWheels) {
        if (auto* steering = wheel.Get()) steering->targetWheelAngle = target;
      }
    }
    target = -target;
  }
  turnToggle_ = !turnToggle_;
  StopTransition(currentTurnTransition_);
  const float duration = ::Engine::Random::Range(tuning.minOneSideTurningDuration, tuning.maxOneSideTurningDuration);
  // Without the manager StartTransition would complete at once and call this method again without
  // end; the wheels simply keep their first target.
  if (!::Utils::TransitionsManager::Instance()) return;
  currentTurnTransition_ = StartTransition(duration, {}, [this] {
    currentTurnTransition_.reset();
    TurningComplete();
  });
}

// ---- each physics step ----

void VersusManager::FixedUpdate() {
  const auto* view = LevelView();
  // Steps are skipped until the level's config, both cars and the player's model are there. The
  // step methods below rely on this and dereference the cars unchecked.
  if (!view || !view->IsConfigReady()) return;
  auto* playerCar = PlayerCar();
  auto* opponentCar = OpponentCar();
  // A fight is ready only once the player's model is in: without it there is no car to pull.
  if (!playerCar || !opponentCar || !playerCar->car) return;
  const float stepLength = ::Engine::Time::FixedDeltaTime();

  distanceBetweenHooks_ = glm::distance(HookPosition(*playerCar), HookPosition(*opponentCar));
  // The rope gets its slack: with a maximum of 10, hooks 8 apart give 2, and a stretched rope of
  // 12 gives -2.
  if (auto* line = rope.Get()) line->curvePercent = Config().maxLineDistance - distanceBetweenHooks_;

  switch (currentState_) {
    case State::Playing: PlayingUpdate(stepLength); break;
    case State::ReachingNextOpponentSolo: SoloDriveUpdate(stepLength); break;
    case State::Bonus:
    case State::OpponentWinning: WinnerEndingUpdate(stepLength); break;
    case State::PlayerWinning: ParkingUpdate(); break;
    default: break;
  }
  // A step above may have ended the match and hidden the rope, so nothing may be pulled or steered
  // after it.
  if (currentState_ == State::Complete) return;
  ApplyRopeForces(stepLength);
  SteerWheels();
}

void VersusManager::PlayingUpdate(float) {
  auto& playerCar = *PlayerCar();
  auto& opponentCar = *OpponentCar();
  const auto& tuning = Config();

  // Tension latches: once the rope has been taut, the cars stay coupled until Restore, even when
  // the hooks come closer together again.
  if (distanceBetweenHooks_ < tuning.maxLineDistance && !isLineTensioned_) {
    // Slack: each car drives away from the line at its own speed.
    SetVelocityZ(playerCar, std::max(playerCar.speed, 0.0f));
    SetVelocityZ(opponentCar, std::min(-opponentCar.speed, 0.0f));
  } else {
    // The jolt is given once per fight, at the first taut step, and marks the moment for the
    // haptics as well.
    if (!isTensionedForceAdded_) {
      isTensionedForceAdded_ = true;
      // A perfect start leaves the player's car on the ground and lifts the opponent's.
      const float playerLift = ::Engine::Mathf::Lerp(tuning.maxTensionForce, 0.0f, startIndicatorBonus_);
      // The two lifts share one total: with a maximum of 100 and a bonus of 0.25, the player's car
      // gets 75 and the opponent's 25.
      const float opponentLift = ::Engine::Mathf::Lerp(0.0f, tuning.maxTensionForce, startIndicatorBonus_);
      for (auto [car, lift] : {std::pair{&playerCar, playerLift}, std::pair{&opponentCar, opponentLift}}) {
        auto* body = car->rb.Get();
        if (!body) continue;
        const auto* model = car->car.Get();
        const glm::vec3 point =
            HookPosition(*car) + car->Transform().Forward() * (model ? model->ColliderSize().z : 0.0f);
        // The point lies ahead of the hook along the car's forward, so the impulse can tip the car
        // as well as lift it.
        body->AddForceAtPosition(glm::vec3(0.0f, lift, 0.0f), point, ::Engine::ForceMode::Impulse);
      }
      // The bonus is spent here. It must be cleared after the lifts are computed, and from now on
      // it no longer raises the limit in ClampVelocities.
      startIndicatorBonus_ = 0.0f;
      Level::Vibrations::Haptic(Level::HapticTypes::HeavyImpact);
    }
    isLineTensioned_ = true;
    // Positive pulls towards the player's side.
    const float pulled = playerCar.speed - opponentCar.speed;
    SetVelocityZ(playerCar, pulled);
    SetVelocityZ(opponentCar, pulled);
  }

  for (auto* car : {&playerCar, &opponentCar}) {
    // A car turned more than a right angle from its proper heading loses its engine. This loop
    // does not turn it back on; if that car wins, OnReachedLine does.
    if (::Engine::Vectors::Angle(car->Transform().Forward(), car->CorrectForwardDirection()) > 90.0f) {
      car->engine = false;
    }
  }

  ClampVelocities();
  playerSpeedAdvantage_ = playerCar.speed - opponentCar.speed;

  if (playerCar.speed > tuning.dustStartSpeed) {
    // Starts the looping sound once per fight. The flag stays set after StopTireBurn, so the loop
    // cannot come back before Restore.
    if (!tireBurnStarted_) {
      tireBurnStarted_ = true;
      if (auto* sounds = ::SoundsController::Instance()) {
        tireBurn_ = sounds->Play(kTireBurnSound, 0.0f, true, ::Engine::Random::Value());
      }
    }
    // A tie counts for the opponent. The flags change only above dustStartSpeed, so below it the
    // last choice stands.
    auto* faster = playerSpeedAdvantage_ > 0.0f ? &playerCar : &opponentCar;
    auto* slower = faster == &playerCar ? &opponentCar : &playerCar;
    if (auto* model = faster->car.Get()) model->isBurningGum = true;
    if (auto* model = slower->car.Get()) model->isBurningGum = false;
  }

  if (tuning.useRotSimForce) SimulateRotationForce();
  // Runs last, so that it also limits the turns that SimulateRotationForce has just made.
  ClampRotations();
}

void VersusManager::ClampVelocities() {
  auto& playerCar = *PlayerCar();
  const auto& tuning = Config();
  const float taut = isPlayerWon_ ? playerCar.maxVelocity : tuning.maxVelocity;
  // While it is unspent, the start bonus widens the limit: 20 with a bonus of 0.5 allows 30 in
  // either direction.
  const float limit = (isLineTensioned_ ? taut : tuning.maxVelocityLineNotTensioned) * (1.0f + startIndicatorBonus_);
  for (auto* car : {PlayerCar(), OpponentCar()}) SetVelocityZ(*car, std::clamp(VelocityZ(*car), -limit, limit));
}

// Sways the pair: the car that is being dragged turns according to the sideways gap between the
// two, while the pulling car is pushed from behind in proportion to how far it is off its own
// heading.
void VersusManager::SimulateRotationForce() {
  auto* playerCar = PlayerCar();
  auto* opponentCar = OpponentCar();
  // The player's pose is that of the object carrying the profile.
  ::Engine::Transform& playerObject = player ? player->Transform() : playerCar->Transform();
  ::Engine::Transform& opponentObject = opponentCar->Transform();
  const float a = ::Engine::Quaternion::Angle(opponentObject.Rotation(), kOpponentFacing);
  const float b = ::Engine::Quaternion::Angle(playerObject.Rotation(), ::Engine::Quaternion::Identity());
  // The gap in x is used as an angle in degrees, five per unit: 2 units apart ask for a yaw of 10.
  const float dx = (playerObject.Position().x - opponentObject.Position().x) * 5.0f;
  const float force = Config().rotSimForce;
  // The push acts behind the car: its position minus kRotationForceArm forward lengths.
  if (playerSpeedAdvantage_ > 0.0f) {
    // The dragged car turns a tenth of the remaining way per step, and only while it is turned
    // less than the gap asks for.
    if (std::abs(a) < std::abs(dx)) {
      const glm::quat target = ::Engine::Quaternion::Euler(0.0f, dx + 180.0f, 0.0f);
      opponentObject.SetRotation(::Engine::Quaternion::Slerp(opponentObject.Rotation(), target, 0.1f));
    }
    if (auto* body = playerCar->rb.Get()) {
      body->AddForceAtPosition(playerObject.Right() * (b * force),
                               playerObject.Position() - kRotationForceArm * playerObject.Forward());
    }
  } else {
    if (std::abs(b) < std::abs(dx)) {
      const glm::quat target = ::Engine::Quaternion::Euler(0.0f, dx, 0.0f);
      playerObject.SetRotation(::Engine::Quaternion::Slerp(playerObject.Rotation(), target, 0.1f));
    }
    if (auto* body = opponentCar->rb.Get()) {
      body->AddForceAtPosition(opponentObject.Right() * (a * force),
                               opponentObject.Position() - kRotationForceArm * opponentObject.Forward());
    }
  }
}

void VersusManager::ClampRotations() {
  auto clampPitch = [](float pitch) { return std::clamp(Signed(pitch), kPitchMin, kPitchMax); };
  if (auto* opponentCar = OpponentCar()) {
    auto& transform = opponentCar->Transform();
    glm::vec3 euler = transform.LocalEulerAngles();
    float yaw = std::fmod(euler.y, 360.0f);
    // The opponent rests around 180, where a signed angle would jump between 180 and -180. Kept in
    // 0..360, a yaw of -170 becomes 190 and can be clamped on either side of 180.
    if (yaw < 0.0f) yaw += 360.0f;
    euler.y = std::clamp(yaw, kOpponentYawMin, kOpponentYawMax);
    euler.x = clampPitch(euler.x);
    transform.SetLocalEulerAngles(euler);
  }
  if (auto* playerCar = PlayerCar()) {
    auto& transform = playerCar->Transform();
    glm::vec3 euler = transform.LocalEulerAngles();
    // The player's car rests around 0, so here the signed form is the continuous one: 350 becomes
    // -10 and not a value far beyond the limit.
    euler.y = std::clamp(Signed(euler.y), -kPlayerYawLimit, kPlayerYawLimit);
    euler.x = clampPitch(euler.x);
    transform.SetLocalEulerAngles(euler);
  }
}

void VersusManager::SoloDriveUpdate(float) {
  auto& playerCar = *PlayerCar();
  // The boost adds to a stored speed on each step, so what was gained remains after the boost
  // ends; StartReachingNextOpponent sets it back.
  if (playerCar.isBoost) reachingNextOpponentCurrentSpeed_ += Config().reachingNextOpponentBoostAddition;
  SetVelocityZ(playerCar, reachingNextOpponentCurrentSpeed_);
  CorrectPositions();
  CorrectRotations();
}

void VersusManager::ParkingUpdate() {
  auto& transform = player ? player->Transform() : PlayerCar()->Transform();
  // Distance and angle are taken before this step's move, so the match completes on the step after
  // the car has come close enough.
  const float distance = glm::distance(transform.Position(), playerNextPosition_);
  const float angle = ::Engine::Quaternion::Angle(transform.Rotation(), ::Engine::Quaternion::Identity());
  const auto& tuning = Config();
  // The transform can be moved directly because OnReachedLine made the bodies kinematic on
  // entering this state; otherwise physics would work against it.
  transform.SetPosition(
      ::Engine::Vectors::MoveTowards(transform.Position(), playerNextPosition_, tuning.restoreDefaultPositionDelta));
  transform.SetRotation(::Engine::Quaternion::RotateTowards(transform.Rotation(), ::Engine::Quaternion::Identity(),
                                                            tuning.restoreDefaultRotationDelta));
  if (distance <= kParkedDistance && angle < kParkedAngle) CompleteLevel();
}

void VersusManager::WinnerEndingUpdate(float stepLength) {
  auto* winner = winner_.Get();
  if (!winner) return;
  auto* body = winner->rb.Get();
  const auto& tuning = Config();
  // An empty boost is switched off here, which starts the braking below in the same step.
  if (winner->boost <= kWinnerBoostEmpty) winner->isBoost = false;
  if (body) {
    glm::vec3 velocity = body->Velocity();
    if (winner->isBoost) {
      const float addition = winner->Config().winVelocityAdditionPerUpdate;
      // The winner speeds up towards its own side: positive z for the player, negative for the
      // opponent.
      velocity.z += isPlayerWon_ ? addition : -addition;
      velocityReduction_ = 0.0f;
    } else {
      // Braking grows with time: with steps of 0.02 and a rate of 5, each step takes off 0.1 more
      // than the one before, on top of afterWinDrag. A new boost starts this over.
      velocityReduction_ += stepLength * tuning.bonusUpdateVelocityReduction;
      // Only x and z are slowed, so a car in the air keeps falling normally.
      const glm::vec2 horizontal = ::Engine::Vectors::MoveTowards(glm::vec2(velocity.x, velocity.z), glm::vec2(0.0f),
                                                                  tuning.afterWinDrag + velocityReduction_);
      velocity.x = horizontal.x;
      velocity.z = horizontal.y;
    }
    body->SetVelocity(velocity);
  }

  const float speed = body ? glm::length(body->Velocity()) : 0.0f;
  // A winner without a body has speed 0 and so runs into the countdown too, which keeps the match
  // from hanging.
  if (speed <= kWinnerStoppedSpeed) {
    if (!isEndCountDown_) {
      isEndCountDown_ = true;
      endCountDown_ = 0.0f;
    }
    // Adds up the time at rest. Moving again pauses the count but does not clear it.
    endCountDown_ += stepLength;
    if (endCountDown_ >= kEndCountDownSeconds) {
      CompleteLevel();
      return;
    }
  }

  const glm::vec3 playerPosition = (player ? player->Transform() : PlayerCar()->Transform()).Position();
  // Raised at most once per fight and only on the bonus road; height counts as well as distance,
  // so a long jump can trigger it.
  if (currentState_ == State::Bonus && !isFarAwayTriggered_ &&
      (playerPosition.z >= tuning.farAwayTriggerDistanceZ || playerPosition.y >= tuning.farAwayTriggerDistanceY)) {
    isFarAwayTriggered_ = true;
    ::Engine::Console::Info(kFarAwayLog, this);
    PlayerFarAway.Raise();
  }

  if (const auto* view = LevelView()) {
    if (const auto ending = view->CurrentEndingDistance()) {
      // Passing the end of the road in length or height completes the match without waiting for
      // the winner to stop. Magnitudes are compared, so the side of the origin does not matter.
      if (std::abs(playerPosition.z) > std::abs(ending->z) || std::abs(playerPosition.y) > std::abs(ending->y)) {
        CompleteLevel();
        return;
      }
    }
  }

  // A nearly still winner is left alone, as otherwise it would be seen sliding and turning on the
  // spot.
  if (speed > kMovingWinnerSpeed) {
    CorrectPositions();
    CorrectRotations();
  }
}

void VersusManager::CorrectPositions() {
  for (const auto& car : cars_) {
    auto* body = car ? car->rb.Get() : nullptr;
    if (!body) continue;
    glm::vec3 position = body->Position();
    // Moves a fixed share of the way to the middle on each step: with a share of 0.1, an x of 2
    // becomes 1.8 and then 1.62.
    position.x = ::Engine::Mathf::LerpUnclamped(position.x, 0.0f, kPositionCorrectionShare);
    body->SetPosition(position);
  }
}

void VersusManager::CorrectRotations() {
  // The first car present in cars_ turns to the player's heading and the others to the opponent's,
  // so the order gathered in Awake matters here.
  bool first = true;
  for (const auto& car : cars_) {
    if (!car) continue;
    auto& transform = car->Transform();
    const glm::quat rotation =
        first ? ::Engine::Quaternion::Slerp(transform.Rotation(), ::Engine::Quaternion::Identity(),
                                            kFirstCarRotationShare)
              : ::Engine::Quaternion::Slerp(transform.Rotation(), kOpponentFacing, kSecondCarRotationShare);
    transform.SetRotation(rotation);
    first = false;
  }
}

void VersusManager::ApplyRopeForces(float stepLength) {
  // Once the wreck piece has taken over the rope, only the piece is pulled and the broken car is
  // left where it is.
  if (isPieceActive_) {
    DragPiece(stepLength);
  } else {
    PullCarsTogether(stepLength);
  }
}

void VersusManager::PullCarsTogether(float) {
  const auto& tuning = Config();
  if (const auto* line = rope.Get(); line && line->IsHidden()) return;
  if (distanceBetweenHooks_ <= tuning.maxLineDistance) return;
  auto& playerObject = player ? player->Transform() : PlayerCar()->Transform();
  auto& opponentObject = OpponentCar()->Transform();
  // Each car moves by the full correction: hooks 12 apart with a maximum of 10 and a multiplier of
  // 0.25 move both cars 0.5, closing about 1.
  const float correction = (distanceBetweenHooks_ - tuning.maxLineDistance) * tuning.distanceCorrectionMultiplier;
  // Saved before the first move, so that both cars head for where the other stood at the start of
  // the step.
  const glm::vec3 playerFormer = playerObject.Position();
  playerObject.SetPosition(::Engine::Vectors::MoveTowards(playerFormer, opponentObject.Position(), correction));
  opponentObject.SetPosition(::Engine::Vectors::MoveTowards(opponentObject.Position(), playerFormer, correction));
}

void VersusManager::DragPiece(float stepLength) {
  auto* piece = piece_.Get();
  auto* winner = winner_.Get();
  // The piece can be active before a winner is known; then nothing is dragged.
  if (!piece || !winner) return;
  auto* line = rope.Get();
  if (line && line->IsHidden()) return;
  const auto& tuning = Config();
  auto& pieceTransform = piece->Transform();
  const float distance = glm::distance(HookPosition(*winner), pieceTransform.Position());
  // Too far to drag: the rope lets go until the level shows it again.
  if (line && distance > kPieceHiddenStretch * tuning.maxLineDistance) {
    line->Hide();
    return;
  }
  if (distance <= tuning.maxLineDistance) return;
  const glm::vec3 winnerPosition = winner->Transform().Position();
  // Only the piece moves; the winner is not held back by the weight it drags.
  pieceTransform.SetPosition(
      ::Engine::Vectors::MoveTowards(pieceTransform.Position(), winnerPosition,
                                     (distance - tuning.maxLineDistance) * tuning.distanceCorrectionMultiplier));
  const glm::vec3 away = pieceTransform.Position() - winnerPosition;
  // Normalising a zero vector would give an invalid rotation when the piece sits exactly on the
  // winner.
  if (glm::length(away) > 0.0f) {
    pieceTransform.SetRotation(::Engine::Quaternion::Slerp(
        pieceTransform.Rotation(), ::Engine::Quaternion::LookRotation(glm::normalize(away)), 2.0f * stepLength));
  }
}

void VersusManager::SteerWheels() {
  // The weave and the ending only set target angles; this is where the wheels are told to work on
  // them, once per physics step.
  for (const auto& car : cars_) {
    auto* model = car ? car->car.Get() : nullptr;
    if (!model) continue;
    for (const auto& wheel : model->steeringWheels) {
      if (auto* steering = wheel.Get()) steering->UpdateSteeringAngle();
    }
  }
}

// ---- the double tap after a loss ----

void VersusManager::Update() {
  if (!isListenToDoubleTap_ || !::Game::Player::PointerInput::PressStarted()) return;
  // Unscaled time, so slow motion does not stretch the interval allowed between two taps.
  const auto now = static_cast<std::int64_t>(std::llround(::Engine::Time::UnscaledTime() * 1000.0));
  // A late second tap becomes the first of a new pair: with a limit of 300, taps at 0, 500 and 700
  // complete the match on the third.
  if (tapTime_ && now - *tapTime_ < kDoubleTapMilliseconds) {
    isListenToDoubleTap_ = false;
    tapTime_.reset();
    CompleteLevel();
    return;
  }
  tapTime_ = now;
}

// ---- the ending ----

void VersusManager::OnReachedLine(CarFacade& car) {
  // This arrival belongs to the drive to the next opponent, so it starts the parking and does not
  // decide anything again.
  if (currentState_ == State::ReachingNextOpponentSolo) {
    currentState_ = State::PlayerWinning;
    for (auto* each : {PlayerCar(), OpponentCar()}) {
      if (auto* body = each ? each->rb.Get() : nullptr) body->SetIsKinematic(true);
    }
    return;
  }
  // Later crossings, such as the winner's during its ending, must not change the result.
  if (currentState_ != State::BeforePlay && currentState_ != State::Playing) return;
  // A car placed across the line while the match is switched off (before the level enables it,
  // while the garage is shown) decides no fight.
  if (!IsActiveAndEnabled()) return;
  // The dragged car loses.
  isPlayerWon_ = &car != PlayerCar();
  if (isPlayerWon_) {
    OnPlayerWin();
  } else {
    OnPlayerLose();
  }

  // Both references were set by the win or lose step just above, so the rest of the ending is the
  // same for either car.
  auto* winner = winner_.Get();
  auto* loser = loser_.Get();
  if (winner) {
    if (auto* model = winner->car.Get()) {
      for (const auto& wheel : model->steeringWheels) {
        if (auto* steering = wheel.Get()) steering->targetWheelAngle = 0.0f;
      }
      model->SetTurningWheelDelta(kWinnerTurningDelta);
    }
    winner->FillBoostToFull();
    // Turned on again because PlayingUpdate may have cut it when the car was twisted round.
    winner->engine = true;
    winner->isWon = true;
  }
  if (loser) {
    loser->SetEnabled(false);
    loser->speed *= 0.5f;
  }
  // Raised after state, winner and loser are settled, so listeners see the finished picture.
  EndingStarted.Raise(isPlayerWon_);
}

void VersusManager::OnPlayerWin() {
  losesInRow_ = 0;
  winner_ = PlayerCar();
  loser_ = OpponentCar();
  if (auto* opponentModel = OpponentCar() ? OpponentCar()->car.Get() : nullptr) opponentModel->isBurningGum = false;
  StopBurningGumLater(winner_);
  if (auto* particles = confetti.Get()) particles->Play();
  if (auto* body = PlayerCar() ? PlayerCar()->rb.Get() : nullptr) {
    body->AddForce(glm::vec3(0.0f, 0.0f, Config().winImpactForce), ::Engine::ForceMode::Impulse);
  }
  const auto* view = LevelView();
  // Special levels and the last fight of a map end on the bonus road; after any other win the car
  // drives on to the next opponent's place.
  if (view && (view->IsSpecialLevelNow() || view->IsLastOpponentOfMapNow())) {
    currentState_ = State::Bonus;
  } else {
    StartReachingNextOpponent();
  }
  StopTireBurn();
}

void VersusManager::OnPlayerLose() {
  currentState_ = State::OpponentWinning;
  winner_ = OpponentCar();
  loser_ = PlayerCar();
  // This streak softens the next opponent and ends with a win, while the saved lost counter below
  // keeps growing over wins.
  ++losesInRow_;
  StopBurningGumLater(winner_);
  auto* playerCar = PlayerCar();
  if (auto* playerModel = playerCar ? playerCar->car.Get() : nullptr) {
    playerModel->isBurningGum = false;
    playerModel->Boost(false);
  }
  isListenToDoubleTap_ = true;
  tapTime_.reset();
  for (auto* car : {PlayerCar(), OpponentCar()}) {
    if (car) car->isBoost = false;
  }
  // LostCounter() loads the stored number if that has not happened yet, so the count goes on from
  // earlier sessions.
  lostCounter_ = LostCounter() + 1;
  ::Engine::Prefs::SetInt(kLostCounterKey, *lostCounter_);
  StopTireBurn();
}

void VersusManager::StopBurningGumLater(::Engine::Ref<CarFacade> car) {
  // One timer serves both outcomes, and a new call replaces the running one.
  StopTransition(burningGumTransition_);
  burningGumTransition_ = StartTransition(Config().burningGumAfterWinDuration, {}, [this, car] {
    burningGumTransition_.reset();
    if (auto* facade = car.Get()) {
      if (auto* model = facade->car.Get()) model->isBurningGum = false;
    }
  });
}

void VersusManager::StartReachingNextOpponent() {
  const auto* view = LevelView();
  const glm::vec3 next = view ? view->NextFinishPosition() : glm::vec3(0.0f);
  const glm::vec3 offset(0.0f, 0.0f, Config().distanceFromFinishLine);
  // Computed while the level still points at the fight just won. ParkingUpdate steers for this
  // place, and CompleteLevel uses both positions after the level-up.
  playerNextPosition_ = next + offset;
  opponentNextPosition_ = next - offset;
  reachingNextOpponentCurrentSpeed_ = Config().reachingNextOpponentSpeed;
  currentState_ = State::ReachingNextOpponentSolo;
}

void VersusManager::StopTireBurn() {
  if (auto* sound = tireBurn_.Get()) sound->Stop(kTireBurnFadeOut);
  tireBurn_.Reset();
}

// Must be called before the level-up, since the income price depends on the unlocked level. It
// gives the full match cash for a loss too; CompleteLevel divides it and fills in the sums.
RewardInfo VersusManager::ComputeReward() const {
  RewardInfo reward;
  reward.isWon = isPlayerWon_;
  const auto* profile = player.Get();
  const UpgradesEconomyConfig& economy =
      profile && profile->upgradesEconomyConfig ? *profile->upgradesEconomyConfig : DefaultEconomy();
  reward.matchCash = economy.income.GetPrice(profile ? profile->unlockedLevel() : 0);
  const auto* playerCar = PlayerCar();
  // Integer division drops the remainder: a price of 25 pays 12.
  reward.bonusReward = economy.bonus.GetPrice(playerCar ? playerCar->upgrades.bonus : 0) / 2;
  reward.obstaclesCash = obstaclesBonusCash_;
  return reward;
}

void VersusManager::CompleteLevel() {
  // Several ways lead here, among them the double tap, the countdown, the road's end and parking;
  // the first one counts, so the reward is paid once.
  if (currentState_ == State::Complete) return;
  ::Game::AdsBanner::HideBanner();
  if (auto* line = rope.Get()) line->Hide();
  for (const auto& car : cars_) {
    if (car) car->Stop();
  }
  // Sent before the level-up below, so that the events carry the level just played.
  if (isPlayerWon_) {
    Analytics().SendLevelCompletedEvent();
  } else {
    Analytics().SendLevelFailedEvent();
  }
  currentState_ = State::Complete;
  StopTimedSteps();

  auto* view = LevelView();
  const bool lastOfMap = view && view->IsLastOpponentOfMapNow();
  // Read before the level-up, which moves the level on to its next opponent.
  const bool bossFight = view && view->IsCurrentOpponentBoss();
  const auto bossCar = view ? view->CurrentOpponentCar() : nullptr;
  if (isPlayerWon_) {
    auto* opponentModel = OpponentCar() ? OpponentCar()->car.Get() : nullptr;
    if (auto* pieces = opponentModel ? opponentModel->carPieces.Get() : nullptr) {
      ::Engine::Ref<VersusManager> self(this);
      // The pieces may finish after this method has returned, so the callback holds the match by
      // reference and checks it again. After a map's last fight the cars are not placed, because
      // their next positions were not computed for the bonus road.
      pieces->Restore([self, lastOfMap] {
        auto* match = self.Get();
        if (!match || lastOfMap) return;
        if (auto* car = match->PlayerCar()) SetPose(*car, match->playerNextPosition_, ::Engine::Quaternion::Identity());
        if (auto* car = match->OpponentCar()) SetPose(*car, match->opponentNextPosition_, kOpponentFacing);
      });
    }
  }
  StopObstacleCounting();

  RewardInfo reward = ComputeReward();
  if (isPlayerWon_) {
    if (auto* profile = player.Get()) profile->LevelUp();
  } else {
    // Only the match cash shrinks on a loss: 100 with a divisor of 6 leaves 16, while obstacle
    // cash and the bonus are paid in full.
    reward.matchCash /= kLossCashDivisor;
  }
  reward.matchReward = reward.obstaclesCash + reward.matchCash;
  // With 30 from obstacles, 16 match cash and a bonus of 12, the match reward is 46 and the total
  // 58.
  reward.totalReward = reward.matchReward + reward.bonusReward;

  SetEnabled(false);
  for (const auto& car : cars_) {
    if (auto* body = car ? car->rb.Get() : nullptr) {
      // After a solo drive the bodies are kinematic and have no velocity of their own to clear.
      if (!body->IsKinematic()) body->SetVelocity(glm::vec3(0.0f));
    }
  }

  if (isPlayerWon_ && bossFight && bossCar) {
    const auto* profile = player.Get();
    // Boss and car were read before the level-up, so this names the car just beaten. Without a
    // profile it counts as not owned.
    if (!profile || !profile->IsCarOwned(bossCar->uniqueName)) reward.newUnlockedCar = bossCar->uniqueName;
  }
  // Last of all, so a listener that restores the match at once does not have its work undone here.
  Completed.Raise(reward);
}

void VersusManager::RecordAbandonedFight() {
  ::Game::AdsBanner::HideBanner();
  // Only the event is sent: the loss streak, the saved lost counter and the match state stay as
  // they are.
  Analytics().SendLevelFailedEvent();
}

// ---- restoring ----

void VersusManager::StopTimedSteps() {
  // The weave timer is not among these; OnDestroy and Restore stop it themselves, and outside
  // Playing it ends without effect.
  StopDrift();
  StopTransition(startBurnTransition_);
  StopTransition(playingDelayTransition_);
  StopTransition(burningGumTransition_);
  indicatorStopped_.Disconnect();
}

void VersusManager::Restore() {
  // Clears what belongs to one fight. The loss streak, the saved lost counter and the difficulty
  // multiplier are left out on purpose, as they must last from fight to fight.
  playerSpeedAdvantage_ = 0.0f;
  obstaclesBonusCash_ = 0;
  endCountDown_ = 0.0f;
  distanceBetweenHooks_ = 0.0f;
  isLineTensioned_ = false;
  isTensionedForceAdded_ = false;
  isListenToDoubleTap_ = false;
  isFarAwayTriggered_ = false;
  isPlayerWon_ = false;
  isEndCountDown_ = false;
  isOpponentReadyToChange_ = false;
  isPieceActive_ = false;
  tireBurnStarted_ = false;
  startIndicatorBonus_ = 0.0f;
  velocityReduction_ = 0.0f;
  tapTime_.reset();
  winner_.Reset();
  loser_.Reset();
  // Set before the weave is completed further down, since TurningComplete would start a new side
  // if the state were still Playing.
  currentState_ = State::BeforePlay;
  SetEnabled(true);
  if (auto* particles = confetti.Get()) particles->Clear();

  // The running weave side ends now: stopped, so that it cannot fire into the next fight, and
  // completed, which outside Playing does nothing.
  if (currentTurnTransition_) {
    StopTransition(currentTurnTransition_);
    TurningComplete();
  }
  StopTimedSteps();
  StopObstacleCounting();
  StopTireBurn();
  // The timed steps that would have ended the wheel spin and the drift are gone: both end here.
  ClearStartSpin();
  for (const auto& car : cars_) {
    if (auto* model = car ? car->car.Get() : nullptr)
      model->Transform().SetLocalRotation(::Engine::Quaternion::Identity());
  }

  if (auto* wreck = piece_.Get()) wreck->Restore();
  for (const auto& car : cars_) {
    if (car) car->Restore();
  }
  // Follows the cars' own Restore, so that the start poses at the current finish line are the ones
  // that remain.
  RestoreCarsDefaultPositions();
  if (auto* marks = SkidMarksPool::Instance()) marks->Restore();
  ToggleGroundWheelsCollisions(false);
  Restored.Raise();
}

void VersusManager::RestoreCarsDefaultPositions() {
  if (auto* car = PlayerCar()) SetPose(*car, CurrentPlayerStartPosition(), ::Engine::Quaternion::Identity());
  if (auto* car = OpponentCar()) SetPose(*car, CurrentOpponentStartPosition(), kOpponentFacing);
}

void VersusManager::SwitchRopeToPiece(CarPieces& pieces, glm::vec3 bodyScale, CarObject& car) {
  auto* wreck = piece_.Get();
  if (!wreck) {
    ::Engine::Console::Warning("The match has no wreck piece; the rope stays on the broken car.", this);
    return;
  }
  // The broken car's end of the rope.
  if (auto* line = rope.Get()) (isPlayerWon_ ? line->lineEnd : line->lineStart) = wreck->hook;
  // From the next physics step on, ApplyRopeForces drags the piece instead of pulling the two cars
  // together.
  isPieceActive_ = true;
  wreck->Set(pieces, bodyScale, car);
}

// Changes the state alone; WinnerEndingUpdate does nothing in it until a winner has been set.
void VersusManager::StartBonusLevel() { currentState_ = State::Bonus; }

}  // namespace Game::Car
