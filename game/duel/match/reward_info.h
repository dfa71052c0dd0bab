#pragma once

#include <cstdint>
#include <string>

namespace Game::Car {

// The result of one match, as the result screens pay it out. Fields in this order.
struct RewardInfo {
  // The player won.
  bool isWon = false;
  // The income price at the player's level before this match's level-up; a sixth of it on a loss.
  std::int32_t matchCash = 0;
  std::int32_t obstaclesCash = 0;
  // Half the bonus price at the player car's bonus level; paid on wins and losses alike.
  std::int32_t bonusReward = 0;
  // obstaclesCash + matchCash.
  std::int32_t matchReward = 0;
  // obstaclesCash + matchCash + bonusReward.
  std::int32_t totalReward = 0;
  // On a won boss fight, the boss car's unique name when the player owns no car of that name;
  // empty otherwise.
  std::string newUnlockedCar;
};

}  // namespace Game::Car
