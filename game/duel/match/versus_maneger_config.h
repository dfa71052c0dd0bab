#pragma once

#include <string_view>

#include "engine/math/animation_curve.h"
#include "engine/resources/config_assets.h"

namespace Game::Car {

// The match's tuning. (The spelling of the type's name is the game's own and is kept.) Velocities
// are along the road (world z); "per step" values apply once per physics step.
struct VersusManegerConfig {
  static constexpr std::string_view kResourcePath = "Match/VersusManegerConfig";

  // Player drive speed above which tyre smoke and the tyre sound start.
  float dustStartSpeed = 50.0f;
  // Rope length: the hook distance at which the rope is taut.
  float maxLineDistance = 20.0f;
  // Upward impulse shared between the cars when the rope first becomes taut.
  float maxTensionForce = 3000.0f;
  // Velocity limit while the rope is taut, and while it has never been taut.
  float maxVelocity = 3.0f;
  float maxVelocityLineNotTensioned = 5.0f;
  // One side of the weave, seconds, and its steering angle, degrees.
  float minOneSideTurningDuration = 0.5f;
  float maxOneSideTurningDuration = 2.5f;
  float minTurningAngle = 10.0f;
  float maxTurningAngle = 20.0f;
  // Velocity removed per step from a winner that no longer boosts.
  float afterWinDrag = 0.05f;
  // Cash per obstacle the player's car hits for the first time.
  int cashForObstacle = 15;
  // How hard an over-stretched rope pulls the ends together.
  float distanceCorrectionMultiplier = 2.0f;
  // Forward impulse on the player's car when it wins.
  float winImpactForce = 1000.0f;
  // Seconds of wheel spin kept after the ending starts.
  float burningGumAfterWinDuration = 0.5f;
  // Each car's start distance from the finish line.
  float distanceFromFinishLine = 5.0f;
  // The solo drive to the next opponent: starting velocity, and the velocity added per boosting step.
  float reachingNextOpponentSpeed = 2.0f;
  float reachingNextOpponentBoostAddition = 0.5f;
  // Parking at the next start: distance and degrees per step.
  float restoreDefaultPositionDelta = 0.25f;
  float restoreDefaultRotationDelta = 5.0f;
  // Growth per second of the extra drag on a coasting winner.
  float bonusUpdateVelocityReduction = 0.5f;
  bool useRotSimForce = false;
  float rotSimForce = 1000.0f;
  // Player position along the road, and height, that raise PlayerFarAway.
  float farAwayTriggerDistanceZ = 350.0f;
  float farAwayTriggerDistanceY = 30.0f;
  // Forward impulse for the better starter after the start mini-game. (Spelling kept.)
  float bonusForceImpuse = 40000.0f;
  // Seconds between the start impulse and the playing state.
  float playingStateDelay = 0.5f;
};

ENGINE_CONFIG_FIELDS(VersusManegerConfig, dustStartSpeed, maxLineDistance, maxTensionForce, maxVelocity,
                     maxVelocityLineNotTensioned, minOneSideTurningDuration, maxOneSideTurningDuration, minTurningAngle,
                     maxTurningAngle, afterWinDrag, cashForObstacle, distanceCorrectionMultiplier, winImpactForce,
                     burningGumAfterWinDuration, distanceFromFinishLine, reachingNextOpponentSpeed,
                     reachingNextOpponentBoostAddition, restoreDefaultPositionDelta, restoreDefaultRotationDelta,
                     bonusUpdateVelocityReduction, useRotSimForce, rotSimForce, farAwayTriggerDistanceZ,
                     farAwayTriggerDistanceY, bonusForceImpuse, playingStateDelay)

// The match's difficulty curve: from the player's level to the opponent's strength factor (the
// opponent's engine level is this factor times the level).
struct MatchDifficulty {
  static constexpr std::string_view kResourcePath = "Match/Difficulty";
  ::Engine::AnimationCurve difficulty;
};

ENGINE_CONFIG_FIELDS(MatchDifficulty, difficulty)

}  // namespace Game::Car
