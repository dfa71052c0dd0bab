#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "framework/firebase/remote_config_table.h"
#include "game/duel/car/car_upgrades.h"
#include "game/duel/car/gear_change_info.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Utils {
struct Transition;
}

namespace Game::Car {

class CarLoader;
class CarLoadSetting;
class CarObject;
class CollisionDetector;
struct CarConfig;

// One of the two cars of a match: the drive state (RPM, gear, speed, boost) and the exchangeable
// model. Each physics step it turns RPM, gear, upgrades and boost into a scalar pulling speed; it
// never moves its rigid body itself: the match turns both cars' speeds into velocities through the
// rope. The driver shifts (GearUp); the input, the opponent's driver and the match ask for boost.
class CarFacade : public ::Engine::Behaviour {
 public:
  // Both cars' drive runs before the match within a physics step.
  static constexpr int kExecutionOrder = -200;
  int ExecutionOrder() const override { return kExecutionOrder; }

  static constexpr std::string_view kFinishTag = "Finish";
  static constexpr std::string_view kTrapTag = "Trap";
  static constexpr std::string_view kBoostRegenerationKey = "boost_regeneration_per_second";
  // Followed by the car's unique name and ")".
  static constexpr std::string_view kCarLoadFailedMessage = "Car load failed! (";
  static constexpr std::string_view kGotTrappedRoutine = "GotTrappedTimeout";
  static constexpr float kGotTrappedDelay = 1.0f;
  static constexpr float kFillBoostDuration = 0.25f;
  // A boosting winner's velocity limit grows by this every step; deliberately not the
  // configuration's winVelocityAdditionPerUpdate.
  static constexpr float kWonMaxVelocityGrowth = 0.2f;
  // The instant refill fills the tank to this many capacities.
  static constexpr float kInstantRefillFill = 3.0f;

  using CarCallback = std::function<void(CarObject& car)>;

  CarFacade() = default;
  // A copy takes the scene values; it finds its parts and drive state afresh.
  CarFacade(const CarFacade& other);

  // Drive state.
  float speed = 0.0f;
  // 1 after creation and restore; only rises.
  std::int32_t gear = 1;
  std::int32_t engineRPM = 0;
  // May exceed the capacity after an instant refill; the car then burns it off by itself.
  float boost = 0.0f;
  bool isBoost = false;
  bool isWon = false;
  // The match's velocity limit for this car once it has won.
  float maxVelocity = 0.0f;
  glm::quat initRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Off after creation and restore.
  bool engine = false;
  // Effective rate: the configuration's, or the remote value.
  float boostRegenerationPerSecond = 10.0f;
  bool gotTrapped = false;

  // Scene values.
  bool isBoostAffecting = false;
  bool UseCarStatistics = false;
  std::shared_ptr<const CarConfig> config;
  CarUpgrades upgrades;

  // Taken at creation: the rigid body and obstacle contacts of this object; the loaded model (empty
  // until one is swapped in).
  ::Engine::Ref<::Engine::Rigidbody> rb;
  ::Engine::Ref<CollisionDetector> collisionDetector;
  ::Engine::Ref<CarObject> car;

  ::Engine::Event<CarFacade&> ReachedLine;
  ::Engine::Event<GearChangeInfo> GearChanged;
  // May come twice (trap volume and time-out); its subscriber leaves on the first.
  ::Engine::Event<CarFacade&> GotTrapped;
  ::Engine::Event<> BoostEmpty;
  ::Engine::Event<CarObject&> CarChanged;

  void Play();
  void Stop();
  void Restore();
  // boost = capacity x fill.
  void RefillBoost(float fill);
  // Boost climbs linearly to the capacity over kFillBoostDuration.
  void FillBoostToFull();
  GearChangeInfo::Info GearUp();
  void GetTrapped();
  // Replaces every timed routine of this component by one that reports the car trapped after
  // kGotTrappedDelay.
  void SetGotTrappedTimeout();

  // Swaps the model in when it is ready (see CarLoader for which slot it takes): the old model is
  // switched off, the new one on and restored, CarChanged, then the completion. Completions always
  // come on a later frame, even for a model already loaded. A failed load keeps the current model.
  void ChangeCar(const std::shared_ptr<CarLoadSetting>& setting, CarCallback completed = {});
  // Loads without swapping in (the level's preload of its other opponents); never evicts the
  // current model or a load in flight, and is refused when nothing else is left.
  void LoadCar(const std::shared_ptr<CarLoadSetting>& setting, CarCallback completed = {});

  // A trigger entered by the car object's colliders. CarTriggers hands these over, so that the
  // loser, whose facade the match has disabled, is still caught by a trap.
  void TriggerEntered(::Engine::Collider& other);

  // Handler of the remote configuration's ready event.
  void ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values);

  float BoostCapacity() const;
  std::int32_t BoostPower() const;
  std::int32_t EnginePower() const;
  float RpmBonus() const;
  glm::vec3 CorrectForwardDirection() const { return correctForwardDirection_; }
  void SetCorrectForwardDirection(glm::vec3 direction) { correctForwardDirection_ = direction; }
  CarLoader* Loader() const;

  // The scene's configuration, or the code defaults when it has none.
  const CarConfig& Config() const;

  float TimeUntilStopUsingBoost() const { return timeUntilStopUsingBoost_; }
  float BoostUsingTime() const { return boostUsingTime_; }
  float BoostRpmBonus() const { return boostRpmBonus_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;

 private:
  // The steps of one physics step, in order.
  bool IsLevelReady() const;
  void BurnOffOverfullTank();
  void UpdateGearbox();
  void UpdateSpeed(float stepLength);
  void UpdateBoost(float stepLength);
  void BurnBoost(float stepLength);
  void RegenerateBoost(float stepLength);
  void UpdateBoostRamp();
  void CorrectRotation();

  float RpmFraction() const;
  std::int32_t CorrectShiftDrop(std::int32_t distance, std::int32_t halfWindow) const;
  std::int32_t LateShiftDrop(std::int32_t distance, std::int32_t halfWindow) const;
  void SwapInModel(CarObject& model);
  // The car object's box takes the model's body.
  void FitCollider(const CarObject& model);
  void ReportLoadFailure(const CarLoadSetting& setting) const;
  ::Engine::Routine GotTrappedAfterDelay();

  // In spite of its name, the time since boosting stopped.
  float timeUntilStopUsingBoost_ = 0.0f;
  // The boost ramp, 0 .. timeToFullBoostSpeed.
  float boostUsingTime_ = 0.0f;
  float boostRpmBonus_ = 0.0f;
  glm::vec3 correctForwardDirection_{0.0f, 0.0f, 1.0f};
  mutable ::Engine::Ref<CarLoader> loader_;
  std::shared_ptr<::Utils::Transition> fillBoostTransition_;
  bool subscribedToRemoteValues_ = false;
};

}  // namespace Game::Car
