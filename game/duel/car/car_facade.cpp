/*
 * Computes a car's pulling speed once per physics step and looks after the model the car shows.
 * The body stays kinematic from Awake until Play, which frees it, fills the tank and starts the
 * engine; Restore returns it to that waiting state. While the engine runs, a step raises RPM,
 * moves speed towards a target made of RPM, gear and bonuses, then burns or regenerates boost, so
 * a boost bonus reaches the speed one step later. The isBoost flag, open to other classes, chooses
 * between burning and regenerating. Models arrive through loader callbacks and take over in
 * SwapInModel.
 */
#include "game/duel/car/car_facade.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/console.h"
#include "engine/core/main_thread.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_object.h"
#include "engine/time/time.h"
#include "framework/firebase/i_firebase_remote_config_service.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_loader.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_triggers.h"
#include "game/duel/car/collision_detector.h"
#include "game/duel/level/duel_level.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Game::Car {

namespace {

const CarConfig& DefaultConfig() {
  static const CarConfig config;
  return config;
}

// A completion asked for inside the load itself (a model already there) waits for the next frame,
// so a caller that subscribes to CarChanged right after asking still hears it.
class Deferral {
 public:
  // The flag is shared with the wrapped callbacks because they can outlive this object. Ended must
  // follow the Load call: until then completions are posted, afterwards they run at once.
  Deferral() : inside_(std::make_shared<bool>(true)) {}
  void Ended() { *inside_ = false; }

  template <typename F>
  auto Wrap(F work) {
    return [inside = inside_, work = std::move(work)](CarObject& model) {
      if (!*inside) return work(model);
      ::Engine::Ref<CarObject> ref(&model);
      ::Engine::PostToMainThread([ref, work] {
        if (auto* later = ref.Get()) work(*later);
      });
    };
  }

 private:
  std::shared_ptr<bool> inside_;
};

}  // namespace

// Members left out start at their defaults: events have no subscribers, and a remote subscription
// or running fill stays with the original.
CarFacade::CarFacade(const CarFacade& other)
    : Behaviour(other),
      isBoostAffecting(other.isBoostAffecting),
      UseCarStatistics(other.UseCarStatistics),
      config(other.config),
      upgrades(other.upgrades) {}

const CarConfig& CarFacade::Config() const { return config ? *config : DefaultConfig(); }

// ---- creation ----

void CarFacade::Awake() {
  rb = GetComponent<::Engine::Rigidbody>();
  collisionDetector = GetComponent<CollisionDetector>();
  if (!GetComponent<CarTriggers>()) GameObject().AddComponent<CarTriggers>();
  Loader();
  correctForwardDirection_ = Transform().Forward();
  initRotation = Transform().Rotation();
  gear = 1;
  if (auto* body = rb.Get()) body->SetIsKinematic(true);
  boostRegenerationPerSecond = Config().boostRegenerationPerSecond;

  // Outside a framework run (a bare scene) there is no remote configuration: the configuration's
  // rate stays.
  if (!RemoteConfig::Service()) return;
  if (RemoteConfig::IsReady()) {
    ApplyRemoteValues(RemoteConfig::Service()->RemoteConfig());
  } else {
    // Until the event comes, the rate set above holds. The flag records the subscription, so that
    // whichever of ApplyRemoteValues and OnDestroy runs first removes it.
    RemoteConfig::RemoteConfigReady += ::Engine::Bind(this, &CarFacade::ApplyRemoteValues);
    subscribedToRemoteValues_ = true;
  }
}

void CarFacade::Start() { engine = false; }

void CarFacade::OnDestroy() {
  if (subscribedToRemoteValues_) {
    RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &CarFacade::ApplyRemoteValues);
    subscribedToRemoteValues_ = false;
  }
  if (fillBoostTransition_) {
    if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(fillBoostTransition_);
    fillBoostTransition_.reset();
  }
}

void CarFacade::ApplyRemoteValues(const ::Velmora::Firebase::RemoteConfigTable& values) {
  if (subscribedToRemoteValues_) {
    RemoteConfig::RemoteConfigReady -= ::Engine::Bind(this, &CarFacade::ApplyRemoteValues);
    subscribedToRemoteValues_ = false;
  }
  // Starts from the configured rate, so that a missing, empty or unreadable entry leaves that rate
  // in force.
  boostRegenerationPerSecond = Config().boostRegenerationPerSecond;
  const auto found = values.find(std::string(kBoostRegenerationKey));
  if (found == values.end() || found->second.empty()) return;
  if (auto rate = ::Game::RemoteConfig::ParseFiniteReal(found->second)) {
    boostRegenerationPerSecond = *rate;
  } else {
    ::Engine::Console::Warning("Remote value \"" + std::string(kBoostRegenerationKey) + "\" is not a number (\"" +
                                   found->second + "\"); the configured rate stays.",
                               this);
  }
}

CarLoader* CarFacade::Loader() const {
  if (!loader_) loader_ = GameObject().GetComponentInChildren<CarLoader>(true);
  return loader_.Get();
}

// ---- derived values ----

std::int32_t CarFacade::EnginePower() const {
  const auto* model = car.Get();
  return upgrades.engine + (UseCarStatistics && model ? model->EffectiveEngineLevel() : 0);
}

std::int32_t CarFacade::BoostPower() const {
  const auto* model = car.Get();
  return upgrades.boost + (UseCarStatistics && model ? model->EffectiveBoostLevel() : 0);
}

// The model's boost level counts here whatever UseCarStatistics says; a car without a model counts 0.
float CarFacade::BoostCapacity() const {
  const CarConfig& tuning = Config();
  const auto* model = car.Get();
  // By default an upgrade level adds 10 and a model level only 1: two upgrade levels and model
  // level 3 give 100 + 20 + (3 + 1) = 124. With neither, the capacity is 101.
  const float capacity = tuning.initBoost + tuning.boostCapacityMultiplier * static_cast<float>(upgrades.boost) +
                         static_cast<float>((model ? model->EffectiveBoostLevel() : 0) + 1);
  return capacity <= 0.0f ? 1.0f : capacity;
}

float CarFacade::RpmBonus() const {
  const float multiplier = Config().engineBonusMultiplier;
  // UpdateSpeed adds this to the speed target, not to the RPM: engine power 10 and a ramp bonus of
  // 4 give 14 at a multiplier of 1.
  return multiplier * static_cast<float>(EnginePower()) + multiplier * boostRpmBonus_;
}

float CarFacade::RpmFraction() const {
  const auto maxRpm = Config().maxEngineRPM;
  return maxRpm > 0 ? static_cast<float>(engineRPM) / static_cast<float>(maxRpm) : 0.0f;
}

// ---- operations ----

void CarFacade::Play() {
  if (auto* body = rb.Get()) body->SetIsKinematic(false);
  // The model must be found before the tank is filled, because BoostCapacity counts its boost
  // level.
  car = GameObject().GetComponentInChildren<CarObject>();
  engine = true;
  boost = BoostCapacity();
  if (auto* model = car.Get()) {
    model->ReleaseBreak();
    model->SetEnabled(true);
  }
}

void CarFacade::Stop() {
  if (auto* model = car.Get()) model->Boost(false);
}

void CarFacade::Restore() {
  // A fill still running would pull the tank back below the capacity set here.
  if (fillBoostTransition_) {
    if (auto* transitions = ::Utils::TransitionsManager::Instance()) transitions->StopTransition(fillBoostTransition_);
    fillBoostTransition_.reset();
  }
  gear = 1;
  engineRPM = 0;
  boost = BoostCapacity();
  if (auto* body = rb.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->SetIsKinematic(true);
  }
  speed = 0.0f;
  isBoost = false;
  isWon = false;
  engine = false;
  gotTrapped = false;
  timeUntilStopUsingBoost_ = 0.0f;
  boostUsingTime_ = 0.0f;
  // The bonus is the ramp's: left over, it would lift the next fight's first step.
  boostRpmBonus_ = 0.0f;
  SetEnabled(true);
  if (auto* detector = collisionDetector.Get()) detector->Restore();
  if (auto* model = car.Get()) model->Restore();
}

void CarFacade::RefillBoost(float fill) { boost = BoostCapacity() * fill; }

void CarFacade::FillBoostToFull() {
  auto* transitions = ::Utils::TransitionsManager::Instance();
  if (fillBoostTransition_ && transitions) transitions->StopTransition(fillBoostTransition_);
  fillBoostTransition_.reset();
  // Without the scene's timers the tank is simply full.
  if (!transitions) {
    boost = BoostCapacity();
    return;
  }
  ::Engine::Ref<CarFacade> self(this);
  const float from = boost;
  // Each tick computes the boost from the starting level, so anything burnt during the fill is
  // overwritten. From 41 towards a capacity of 101, half way gives 71. The capacity is read anew
  // each time.
  fillBoostTransition_ = transitions->StartTransition(
      kFillBoostDuration,
      [self, from](float progress) {
        if (auto* facade = self.Get()) facade->boost = ::Engine::Mathf::Lerp(from, facade->BoostCapacity(), progress);
      },
      [self] {
        if (auto* facade = self.Get()) facade->fillBoostTransition_.reset();
      });
}

// With the defaults the window is 7750 to 8250 RPM. A shift at 8000 costs 3000 and leaves 5000;
// one at 9000 costs 9000 and leaves 0, yet still gains a gear; one at 6000 leaves 3000 in the same
// gear. GearChanged is raised for all three results, once gear and RPM are updated.
GearChangeInfo::Info CarFacade::GearUp() {
  const CarConfig& tuning = Config();
  const std::int32_t distance = std::abs(engineRPM - tuning.bestRpmToChangeGear);
  const std::int32_t halfWindow = tuning.allowedChangeGearOffset / 2;
  GearChangeInfo::Info result;
  if (tuning.bestRpmToChangeGear - halfWindow <= engineRPM && engineRPM <= tuning.bestRpmToChangeGear + halfWindow) {
    result = GearChangeInfo::Info::Correct;
    ++gear;
    engineRPM -= CorrectShiftDrop(distance, halfWindow);
  } else if (engineRPM > tuning.bestRpmToChangeGear) {
    result = GearChangeInfo::Info::TooLate;
    ++gear;
    engineRPM -= LateShiftDrop(distance, halfWindow);
  } else {
    result = GearChangeInfo::Info::TooEarly;
    engineRPM /= 2;
  }
  // A large drop must not leave the RPM negative. The inner max keeps the upper bound from falling
  // below the lower, which std::clamp does not allow.
  engineRPM = std::clamp(engineRPM, 0, std::max(tuning.maxEngineRPM, 0));
  GearChanged(GearChangeInfo{result});
  return result;
}

// Both shares are real divisions: a shift just past the window loses a little more than the least.
std::int32_t CarFacade::CorrectShiftDrop(std::int32_t distance, std::int32_t halfWindow) const {
  const CarConfig& tuning = Config();
  // At 8125 RPM with a half window of 250 the share is 0.5 and the default drop 3750. A window
  // without width counts as a perfect shift.
  const float share = halfWindow > 0 ? static_cast<float>(distance) / static_cast<float>(halfWindow) : 0.0f;
  return static_cast<std::int32_t>(::Engine::Mathf::Lerp(static_cast<float>(tuning.correctMinGearChangeRpmDrop),
                                                         static_cast<float>(tuning.correctMaxGearChangeRpmDrop), share));
}

std::int32_t CarFacade::LateShiftDrop(std::int32_t distance, std::int32_t halfWindow) const {
  const CarConfig& tuning = Config();
  // The room between the window's edge and the maximum, 750 by default. At 8400 RPM the share is
  // (400 - 250) / 750 = 0.2 and the drop 7400. Without room, a late shift costs the full drop.
  const std::int32_t span = tuning.maxEngineRPM - tuning.bestRpmToChangeGear - halfWindow;
  const float share = span > 0 ? static_cast<float>(distance - halfWindow) / static_cast<float>(span) : 1.0f;
  return static_cast<std::int32_t>(::Engine::Mathf::Lerp(static_cast<float>(tuning.missMinGearChangeRpmDrop),
                                                         static_cast<float>(tuning.missMaxGearChangeRpmDrop), share));
}

void CarFacade::GetTrapped() {
  GotTrapped(*this);
  // Set after the event, so its subscribers still read the earlier value.
  gotTrapped = true;
}

void CarFacade::SetGotTrappedTimeout() {
  StopAllRoutines();
  StartRoutine(GotTrappedAfterDelay(), std::string(kGotTrappedRoutine));
}

::Engine::Routine CarFacade::GotTrappedAfterDelay() {
  co_await ::Engine::WaitSeconds{kGotTrappedDelay};
  GetTrapped();
}

void CarFacade::TriggerEntered(::Engine::Collider& other) {
  if (other.CompareTag(kFinishTag)) {
    // The loser's facade is disabled: it reaches the line without a word.
    if (IsActiveAndEnabled()) ReachedLine(*this);
  } else if (other.CompareTag(kTrapTag)) {
    GetTrapped();
  }
}

// ---- models ----

void CarFacade::ChangeCar(const std::shared_ptr<CarLoadSetting>& setting, CarCallback completed) {
  auto* loader = Loader();
  // A missing setting is ignored silently and a missing loader is reported; in both cases the
  // completion is not called.
  if (!setting || !loader) {
    if (setting) ReportLoadFailure(*setting);
    return;
  }
  ::Engine::Ref<CarFacade> self(this);
  Deferral deferral;
  const auto started = loader->Load(
      setting,
      deferral.Wrap([self, completed](CarObject& model) {
        auto* facade = self.Get();
        if (!facade) return;
        facade->SwapInModel(model);
        if (completed) completed(model);
      }),
      [self, setting] {
        if (auto* facade = self.Get()) facade->ReportLoadFailure(*setting);
      },
      CarLoader::LoadPurpose::Change, car.Get());
  // A completion inside Load has only been posted, so SwapInModel has not run yet and the reset
  // below cannot drop a model just swapped in.
  deferral.Ended();
  // The replaced model's slot was the last one left: the car goes without a model until the new
  // one arrives, and skips its drive meanwhile.
  if (started == CarLoader::LoadStart::LoadingInCurrentSlot) car.Reset();
}

void CarFacade::LoadCar(const std::shared_ptr<CarLoadSetting>& setting, CarCallback completed) {
  auto* loader = Loader();
  if (!setting || !loader) {
    if (setting) ReportLoadFailure(*setting);
    return;
  }
  ::Engine::Ref<CarFacade> self(this);
  Deferral deferral;
  loader->Load(
      setting,
      deferral.Wrap([completed](CarObject& model) {
        if (completed) completed(model);
      }),
      [self, setting] {
        if (auto* facade = self.Get()) facade->ReportLoadFailure(*setting);
      },
      CarLoader::LoadPurpose::Preload, car.Get());
  deferral.Ended();
}

void CarFacade::SwapInModel(CarObject& model) {
  auto* previous = car.Get();
  if (previous && previous != &model) previous->GameObject().SetActive(false);
  car = &model;
  model.GameObject().SetActive(true);
  model.Restore();
  FitCollider(model);
  // Raised last, so that subscribers find the new model active, restored and with the box fitted.
  CarChanged(model);
}

void CarFacade::FitCollider(const CarObject& model) {
  auto* box = GetComponent<::Engine::BoxCollider>();
  if (!box) return;
  const glm::vec3 size = model.ColliderSize();
  if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) return;
  box->SetSize(size);
  // The centre goes from the model's space through world space into this object's, since the two
  // may differ in position and rotation.
  box->SetCenter(Transform().InverseTransformPoint(model.Transform().TransformPoint(model.ColliderCenter())));
}

void CarFacade::ReportLoadFailure(const CarLoadSetting& setting) const {
  ::Engine::Console::Error(std::string(kCarLoadFailedMessage) + setting.uniqueName + ")", this);
}

// ---- the physics step ----

void CarFacade::FixedUpdate() {
  if (!IsLevelReady()) return;
  // A car without a model has nothing to drive; it waits for its next model.
  if (!car) return;
  const float stepLength = ::Engine::Time::FixedDeltaTime();
  if (engine) {
    // This check comes first so that a forced boost already quickens the speed change of the same
    // step; UpdateSpeed in turn needs the RPM just raised.
    BurnOffOverfullTank();
    UpdateGearbox();
    UpdateSpeed(stepLength);
    if (car->IsBooster()) UpdateBoost(stepLength);
  }
  if (!isWon) CorrectRotation();
}

bool CarFacade::IsLevelReady() const {
  const auto* level = Level::IDuelLevel::Instance();
  return level && level->IsConfigReady();
}

void CarFacade::BurnOffOverfullTank() {
  // Repeated each step, so clearing isBoost does not last while the tank is overfull. A level of
  // 303 over a capacity of 101 needs 101 steps at the default 2 per step to come down.
  if (boost > BoostCapacity()) isBoost = true;
}

void CarFacade::UpdateGearbox() {
  const CarConfig& tuning = Config();
  if (engineRPM < tuning.maxEngineRPM) {
    // A curve value of 0.5 gives 0.5 x 300 + 30 = 180 by default: 180 RPM per step in gear 1, 45
    // in gear 4. The last step may overshoot the maximum; the next one sets it back.
    const auto growth = static_cast<std::int32_t>(
        tuning.rpmAcceleration.Evaluate(RpmFraction()) * static_cast<float>(tuning.rpmAccelerationMultiplier) +
        static_cast<float>(tuning.rpmGrowthPerUpdate));
    engineRPM += growth / gear;
  } else {
    engineRPM = tuning.maxEngineRPM;
  }
}

void CarFacade::UpdateSpeed(float stepLength) {
  const float target = RpmBonus() + Config().baseSpeed * (RpmFraction() * static_cast<float>(gear));
  // The power is divided as an integer, so levels 0 to 24 react alike and 25 doubles the rate.
  // With a step of 0.02 s that is 0.02 and 0.04 of the gap per step, or 0.2 and 0.4 while
  // boosting.
  float rate = stepLength * static_cast<float>(EnginePower() / 25 + 1);
  if (isBoost) rate *= 10.0f;
  speed = ::Engine::Mathf::Lerp(speed, target, rate);
}

void CarFacade::UpdateBoost(float stepLength) {
  if (isBoost) {
    BurnBoost(stepLength);
    if (!isBoost) return;
  } else {
    RegenerateBoost(stepLength);
  }
  UpdateBoostRamp();
}

// An empty tank ends the step before the ramp is clamped or the bonus recomputed.
void CarFacade::BurnBoost(float stepLength) {
  const CarConfig& tuning = Config();
  // By default a full tank of 101 loses 2 per step and stands at 1 after 50 steps; the 51st ends
  // the boost here. The flag is cleared before the event, so subscribers see the boost as over.
  if (boost <= tuning.boostReductionPerUpdate) {
    isBoost = false;
    BoostEmpty();
    return;
  }
  // The ramp builds while the tank is above the threshold and shrinks below it, so the bonus fades
  // before the tank runs dry.
  boostUsingTime_ += boost > tuning.minBoostRequiredToAffect ? stepLength : -stepLength;
  timeUntilStopUsingBoost_ = 0.0f;
  boost -= tuning.boostReductionPerUpdate * tuning.boostTimeReductionMultiplier;
  car->Boost(true);
  if (isWon) maxVelocity += kWonMaxVelocityGrowth;
}

// Regeneration starts at nothing after each burst and grows with the time since it ended; a
// winner regenerates nothing.
void CarFacade::RegenerateBoost(float stepLength) {
  car->Boost(false);
  if (isWon) return;
  const float capacity = BoostCapacity();
  if (boost >= capacity) return;
  const CarConfig& tuning = Config();
  boostUsingTime_ -= stepLength * tuning.boostTimeReductionMultiplier;
  // The timer advances after its use, so the first step adds nothing. At a rate of 10 and steps of
  // 0.02 s, the second adds 0.004 and the first 50 together 4.9.
  boost += boostRegenerationPerSecond * timeUntilStopUsingBoost_ * stepLength;
  timeUntilStopUsingBoost_ += stepLength;
  boost = std::min(boost, capacity);
}

void CarFacade::UpdateBoostRamp() {
  const CarConfig& tuning = Config();
  boostUsingTime_ = std::clamp(boostUsingTime_, 0.0f, std::max(tuning.timeToFullBoostSpeed, 0.0f));
  if (isBoostAffecting && tuning.timeToFullBoostSpeed > 0.0f) {
    // Half a second on a one-second ramp with boost power 3 gives 0.5 x (3 + 5) / 1 = 4. The 5
    // grants a bonus even at power 0.
    boostRpmBonus_ = boostUsingTime_ * static_cast<float>(BoostPower() + 5) / tuning.timeToFullBoostSpeed;
  } else {
    boostRpmBonus_ = 0.0f;
  }
}

void CarFacade::CorrectRotation() {
  // Turns by a fixed angle per step, whatever its length: the default 0.1 degrees makes 5 degrees
  // a second at 50 steps a second.
  Transform().SetRotation(
      ::Engine::Quaternion::RotateTowards(Transform().Rotation(), initRotation, Config().rotationCorrectionDelta));
}

}  // namespace Game::Car
