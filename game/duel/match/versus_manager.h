#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/scene/behaviour.h"
#include "framework/firebase/remote_config_table.h"
#include "game/duel/car/match_view.h"
#include "game/duel/match/reward_info.h"
#include "game/duel/match/versus_analytics.h"

namespace Engine {
class ParticleSystem;
struct Collision;
}  // namespace Engine

namespace Utils {
struct Transition;
}

class SoundSource;

namespace Game::Level {
class IDuelLevel;
}

namespace Game::Player {
class PlayerFacade;
}

namespace Game::Rope {
class BoneRope;
}

namespace Game::Car {

class CarFacade;
class CarObject;
class CarPieces;
class CarSinglePiece;
struct VersusManegerConfig;

// One rope match between the player's car and the opponent's. Every physics step it turns the two
// cars' pulling speeds into rigid-body velocities: each drives away on its own while the rope is
// slack; once the rope has been taut both move together at the difference of their speeds
// (positive pulls towards the player's side, +z). The car dragged into the finish trigger loses;
// the match then runs the ending, computes the reward, levels the player up on a win and announces
// the result. Disabled at creation, after CompleteLevel and while the garage is shown.
class VersusManager : public ::Engine::Behaviour, public IMatchView {
 public:
  enum class State : std::int32_t {
    BeforePlay = 0,
    StartMiniGame = 1,
    Playing = 2,
    ReachingNextOpponentSolo = 3,
    Bonus = 4,
    OpponentWinning = 5,
    // The parking step after the solo drive.
    PlayerWinning = 6,
    Complete = 7,
  };

  // After both cars' drive within a physics step.
  static constexpr int kExecutionOrder = -100;
  int ExecutionOrder() const override { return kExecutionOrder; }

  static constexpr std::string_view kLostCounterKey = "VersusManager_lostCounter";
  static constexpr std::string_view kDifficultyMultiplierKey = "difficultyMultiplier";
  static constexpr std::string_view kTireBurnSound = "TireBurn";
  static constexpr std::string_view kFarAwayLog = "Far Away";
  // Two presses closer than this after a loss end the match.
  static constexpr std::int64_t kDoubleTapMilliseconds = 200;
  // The rotation-force simulation pushes at the car's position minus this many forward lengths.
  static constexpr float kRotationForceArm = 5.0f;
  static constexpr float kWinnerStoppedSpeed = 0.2f;
  static constexpr float kWinnerBoostEmpty = 0.05f;
  static constexpr float kEndCountDownSeconds = 1.0f;
  // The winner's steering wheels straighten at this many degrees per step.
  static constexpr float kWinnerTurningDelta = 3.0f;
  static constexpr float kParkedDistance = 0.5f;
  static constexpr float kParkedAngle = 2.0f;
  static constexpr float kPositionCorrectionShare = 0.01f;
  static constexpr float kFirstCarRotationShare = 0.05f;
  static constexpr float kSecondCarRotationShare = 0.1f;
  static constexpr float kMovingWinnerSpeed = 2.0f;
  static constexpr float kPieceHiddenStretch = 1.5f;
  static constexpr float kDriftDuration = 0.5f;
  static constexpr float kDriftYawDegrees = 2.0f;
  static constexpr float kStartBurnDuration = 0.5f;
  static constexpr float kTireBurnFadeOut = 1.0f;
  static constexpr std::int32_t kLossCashDivisor = 6;
  static constexpr float kLossEngineReduction = 0.5f;
  static constexpr float kMaxLossEngineReduction = 5.0f;
  static constexpr std::int32_t kBossFromLevel = 10;
  static constexpr float kBossStrengthBonus = 2.0f;
  static constexpr float kSpecialLevelStrengthBonus = 1.0f;
  static constexpr float kOpponentYawMin = 155.0f;
  static constexpr float kOpponentYawMax = 205.0f;
  static constexpr float kPlayerYawLimit = 25.0f;
  static constexpr float kPitchMin = -5.0f;
  static constexpr float kPitchMax = 45.0f;

  // Scene values.
  std::shared_ptr<const VersusManegerConfig> config;
  ::Engine::Ref<CarFacade> playerCarFacade;
  ::Engine::Ref<CarFacade> opponentCarFacade;
  ::Engine::Ref<Rope::BoneRope> rope;
  ::Engine::Ref<::Engine::ParticleSystem> confetti;
  int groundLayer = 0;
  int wheelLayer = 10;
  // From the player's level to an opponent strength factor.
  ::Engine::AnimationCurve difficulty;
  // Remote "difficultyMultiplier" when present and a number.
  float difficultyMultiplier = 1.0f;

  // Found among the children at creation: the profile on the player's car object.
  ::Engine::Ref<Player::PlayerFacade> player;

  ::Engine::Event<> Played;
  // Whether the player won.
  ::Engine::Event<bool> EndingStarted;
  ::Engine::Event<const RewardInfo&> Completed;
  ::Engine::Event<> Restored;
  ::Engine::Event<> PlayerFarAway;

  // The PLAY button: analytics, Played, the banner, then the start by the mini-game's mode.
  void Play();
  // Without the start mini-game.
  void StartGameplay();
  // With a start score: 0 is a perfect start, 1 the worst.
  void StartGameplay(float score);
  // Ends the match; nothing in state Complete.
  void CompleteLevel();
  // Back to BeforePlay: both cars, the wreck and the flags reset, the cars at their start; the
  // running weave step is stopped as well as completed.
  void Restore();
  // A fight left before its end (skipped after a loss, or abandoned while it runs): the failure
  // bookkeeping of CompleteLevel without the rest (banner hidden, "level_failed" sent). The level
  // runs it before it restores a fight that is neither before its start nor complete.
  void RecordAbandonedFight();
  // Puts the player at CurrentPlayerStartPosition with no rotation and the opponent at
  // CurrentOpponentStartPosition turned 180 degrees about y, as Restore does with the cars.
  void RestoreCarsDefaultPositions();
  // The loser broke: its rope end moves to the wreck piece set up from it.
  void SwitchRopeToPiece(CarPieces& pieces, glm::vec3 bodyScale, CarObject& car);
  void StartBonusLevel();
  // The level sets the ending state once the wreck hangs on the rope (Bonus or the solo drive).
  void SetCurrentState(State state) { currentState_ = state; }
  // Ground and wheel layers collide when true, ignore each other when false.
  void ToggleGroundWheelsCollisions(bool collide);

  State CurrentState() const { return currentState_; }
  // True in every state but BeforePlay and Playing.
  bool IsCarReachedLine() const override {
    return currentState_ != State::BeforePlay && currentState_ != State::Playing;
  }
  bool IsPlayerWon() const { return isPlayerWon_; }
  std::int32_t LosesInRow() const { return losesInRow_; }
  CarFacade* Winner() const override { return winner_.Get(); }
  ::Engine::Event<const RewardInfo&>& CompletedEvent() override { return Completed; }
  CarFacade* Loser() const { return loser_.Get(); }
  CarSinglePiece* CarPiece() const { return piece_.Get(); }
  glm::vec3 PlayerNextPosition() const { return playerNextPosition_; }
  glm::vec3 OpponentNextPosition() const { return opponentNextPosition_; }
  glm::vec3 CurrentPlayerStartPosition() const;
  glm::vec3 CurrentOpponentStartPosition() const;
  VersusAnalytics& Analytics();
  std::int32_t LostCounter();
  float PlayerSpeedAdvantage() const { return playerSpeedAdvantage_; }
  std::int32_t ObstaclesBonusCash() const { return obstaclesBonusCash_; }
  float DistanceBetweenHooks() const { return distanceBetweenHooks_; }
  bool IsLineTensioned() const { return isLineTensioned_; }
  float StartIndicatorBonus() const { return startIndicatorBonus_; }
  const std::vector<::Engine::Ref<CarFacade>>& Cars() const { return cars_; }
  // The scene's tuning, or the code defaults when it has none.
  const VersusManegerConfig& Config() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  // The double tap that ends a lost match.
  void Update() override;

 private:
  void ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values);

  // Starting.
  void SetOpponentStats();
  void PlayMiniGame();
  void DriftModel(CarObject& model);
  void StopDrift();
  // Every model's wheel spin of the start off.
  void ClearStartSpin();
  void StartObstacleCounting();
  void StopObstacleCounting();
  void OnObstacleHit(const ::Engine::Collision& collision);
  void ChangeToPlayingState();
  void TurningComplete();

  // One physics step, by state.
  void PlayingUpdate(float stepLength);
  void SoloDriveUpdate(float stepLength);
  void ParkingUpdate();
  void WinnerEndingUpdate(float stepLength);
  void ApplyRopeForces(float stepLength);
  void PullCarsTogether(float stepLength);
  void DragPiece(float stepLength);
  void SimulateRotationForce();
  void ClampRotations();
  void ClampVelocities();
  void CorrectPositions();
  void CorrectRotations();
  void SteerWheels();

  // The ending.
  void OnReachedLine(CarFacade& car);
  void OnPlayerWin();
  void OnPlayerLose();
  void StartReachingNextOpponent();
  RewardInfo ComputeReward() const;
  void StopTireBurn();
  void StopBurningGumLater(::Engine::Ref<CarFacade> car);
  // Every timed step of the start and the ending but the weave.
  void StopTimedSteps();

  Level::IDuelLevel* LevelView() const;
  CarFacade* PlayerCar() const;
  CarFacade* OpponentCar() const;

  State currentState_ = State::BeforePlay;
  ::Engine::Ref<Level::IDuelLevel> level_;
  std::vector<::Engine::Ref<CarFacade>> cars_;
  ::Engine::Ref<CarSinglePiece> piece_;
  ::Engine::Ref<CarFacade> winner_;
  ::Engine::Ref<CarFacade> loser_;
  bool isPlayerWon_ = false;
  float playerSpeedAdvantage_ = 0.0f;
  std::int32_t obstaclesBonusCash_ = 0;
  float distanceBetweenHooks_ = 0.0f;
  // The rope has been taut in this match; cleared only by Restore.
  bool isLineTensioned_ = false;
  bool isTensionedForceAdded_ = false;
  // 0..1, 1 for a perfect start; used until the rope first becomes taut.
  float startIndicatorBonus_ = 0.0f;
  std::int32_t losesInRow_ = 0;
  // Read once from the preference store.
  std::optional<std::int32_t> lostCounter_;
  float velocityReduction_ = 0.0f;
  float endCountDown_ = 0.0f;
  bool isEndCountDown_ = false;
  bool isFarAwayTriggered_ = false;
  bool isOpponentReadyToChange_ = false;
  bool isPieceActive_ = false;
  bool isListenToDoubleTap_ = false;
  // Milliseconds of the last press after a loss, on the stepped unscaled clock.
  std::optional<std::int64_t> tapTime_;
  bool turnToggle_ = false;
  std::shared_ptr<::Utils::Transition> currentTurnTransition_;
  std::vector<std::shared_ptr<::Utils::Transition>> driftTransitions_;
  std::shared_ptr<::Utils::Transition> startBurnTransition_;
  std::shared_ptr<::Utils::Transition> playingDelayTransition_;
  std::shared_ptr<::Utils::Transition> burningGumTransition_;
  bool subscribedToRemoteValues_ = false;
  float reachingNextOpponentCurrentSpeed_ = 0.0f;
  glm::vec3 playerNextPosition_{0.0f};
  glm::vec3 opponentNextPosition_{0.0f};
  ::Engine::Ref<SoundSource> tireBurn_;
  bool tireBurnStarted_ = false;
  std::unique_ptr<VersusAnalytics> analytics_;
  std::vector<::Engine::Connection> reachedLine_;
  ::Engine::Connection obstacleHit_;
  ::Engine::Connection indicatorStopped_;
};

}  // namespace Game::Car
