#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/animation_curve.h"
#include "engine/resources/config_assets.h"

namespace Game::Car {

// The drive model's tuning, one asset that the cars of a scene share. Every value named PerUpdate
// applies once per physics step, so it scales with the step rate (slow motion shortens the step).
struct CarConfig {
  static constexpr std::string_view kResourcePath = "Cars/CarConfig";

  // Speed at full RPM in gear 1.
  float baseSpeed = 30.0f;
  // Centre and width of the shift window (half the width on each side).
  std::int32_t bestRpmToChangeGear = 8000;
  std::int32_t allowedChangeGearOffset = 500;
  // RPM lost by a late shift, from just past the window to the far end.
  std::int32_t missMaxGearChangeRpmDrop = 9000;
  std::int32_t missMinGearChangeRpmDrop = 7000;
  // RPM lost by a correct shift, from the window's centre to its edge.
  std::int32_t correctMaxGearChangeRpmDrop = 4500;
  std::int32_t correctMinGearChangeRpmDrop = 3000;
  std::int32_t maxEngineRPM = 9000;
  // Added per step before the gear divisor.
  std::int32_t rpmGrowthPerUpdate = 30;
  std::int32_t rpmAccelerationMultiplier = 300;
  // RPM acceleration by RPM fraction (0..1); the shipped asset carries the curve.
  ::Engine::AnimationCurve rpmAcceleration;
  float initBoost = 100.0f;
  // Seconds of boosting until the full boost RPM bonus.
  float timeToFullBoostSpeed = 1.0f;
  // Burn multiplier and the decay rate of the boost ramp.
  float boostTimeReductionMultiplier = 2.0f;
  // Burnt per step before the multiplier; also the level at which the tank counts as empty.
  float boostReductionPerUpdate = 1.0f;
  // Capacity added per boost upgrade level.
  float boostCapacityMultiplier = 10.0f;
  // Overridden by the remote "boost_regeneration_per_second" once the remote configuration is ready.
  float boostRegenerationPerSecond = 10.0f;
  // Boost above which boosting builds up the boost ramp.
  float minBoostRequiredToAffect = 10.0f;
  // Velocity added per step by a boosting winner (the match's ending).
  float winVelocityAdditionPerUpdate = 0.2f;
  float engineBonusMultiplier = 1.0f;
  // Degrees per step of the return to the start rotation.
  float rotationCorrectionDelta = 0.1f;
};

ENGINE_CONFIG_FIELDS(CarConfig, baseSpeed, bestRpmToChangeGear, allowedChangeGearOffset, missMaxGearChangeRpmDrop,
                     missMinGearChangeRpmDrop, correctMaxGearChangeRpmDrop, correctMinGearChangeRpmDrop, maxEngineRPM,
                     rpmGrowthPerUpdate, rpmAccelerationMultiplier, rpmAcceleration, initBoost, timeToFullBoostSpeed,
                     boostTimeReductionMultiplier, boostReductionPerUpdate, boostCapacityMultiplier,
                     boostRegenerationPerSecond, minBoostRequiredToAffect, winVelocityAdditionPerUpdate,
                     engineBonusMultiplier, rotationCorrectionDelta)

}  // namespace Game::Car
