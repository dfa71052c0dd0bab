#pragma once

// What a rewarded video is watched for; the numbers are the ones stored in the game's data.
enum class VideoAdEnum {
  TryCar = 0,
  UpgradeEngine = 1,
  UpgradeBoost = 2,
  UpgradeBonus = 3,
  RewardMultiplier = 4,
  BuySkin = 5,
  InstantBoost = 6,
};
