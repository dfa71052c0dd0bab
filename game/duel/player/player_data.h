#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game::Player {

// The saved player profile, written as one JSON record with the field names as keys in this order.
struct PlayerData {
  std::string nickname;
  // The selected car's unique name.
  std::string carName;
  std::string selectedSkin;
  std::int32_t cash = 0;
  std::int32_t gems = 0;
  // Fights won so far: the player's level.
  std::int32_t unlockedLevel = 0;
  std::int32_t engineLevel = 0;
  // The boost upgrade level.
  std::int32_t tiresLevel = 0;
  std::int32_t bonusLevel = 0;
  // Carried along, never changed.
  std::int32_t completedLoopedLevels = 0;
  std::vector<std::string> unlockedCars;
  std::vector<std::string> ownedSkins;
  bool haveNewCar = false;
  bool haveNewSkin = false;

  std::string Serialize() const;
  // Null for text that is not such a record.
  static std::optional<PlayerData> Parse(std::string_view text);
};

}  // namespace Game::Player
