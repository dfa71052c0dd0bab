#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Game::Screens {

enum class ChestRewardType { COINS = 0, SKIN = 1, CAR = 2, GEMS = 3, BOOSTS = 4 };

// One drawn reward: its localized name and amount (0: nothing could be drawn).
struct ChestRewardItem {
  ChestRewardType type = ChestRewardType::COINS;
  std::string Name;
  std::int32_t Amount = 0;
  // Granted and saved; never paid a second time.
  bool paid = false;
};

// The reward chest over the won championship final. Every reward is granted and saved the moment
// it is drawn, so a hide during the reveal, a second hide or a stop of the game can neither lose
// nor repeat a payment; the reveal and the currency flight on the result screen only show them.
class ChampionshipChest {
 public:
  static constexpr std::int32_t kCoinsPerUpgradePrice = 6;
  static constexpr std::int32_t kGems = 3;
  static constexpr std::int32_t kBoosts = 5;

  float RewardTapCooldown = 1.0f;

  // What the chest reads and grants; the scene wires the player's profile, the catalogue, the
  // boost refills and the championship level. Empty ones read as 0 or false and grant nothing.
  std::function<std::int32_t()> championshipsCounter;
  std::function<bool()> canUseBoosts;
  std::function<std::int32_t()> engineUpgradePrice;
  // Grant the first car or skin of the catalogue the player lacks; false when every one is owned.
  std::function<bool()> grantFirstUnownedCar;
  std::function<bool()> grantFirstUnownedSkin;
  std::function<void(std::int32_t)> addCash;
  std::function<void(std::int32_t)> addGems;
  std::function<void(std::int32_t)> addBoosts;
  // Cosmetic: the coins flying on the result screen once the window hides (no cash is added).
  std::function<void(std::int32_t)> playCoinsFlight;
  std::function<void()> rewardCollected;
  // A uniform value in [0, 1]; the shared generator when empty.
  std::function<float()> randomValue;

  // The board's callbacks.
  void Shown();
  void Hidden();
  void Opened();
  // Taps count once the cooldown is over.
  void Step(float dt, bool tapped);

  void RandomizeRewards();
  void PlayerTappedForReward();

  const std::vector<ChestRewardItem>& Rewards() const { return rewards_; }
  std::size_t RevealedCount() const { return rewardIndex_; }
  bool IsGettingReward() const { return isGettingReward_; }

 private:
  ChestRewardItem Pick(ChestRewardType type);
  void Pay(ChestRewardItem& item);
  float RandomValue() const;

  std::vector<ChestRewardItem> rewards_;
  std::size_t rewardIndex_ = 0;
  bool isShown_ = false;
  bool isGettingReward_ = false;
  float tapCooldown_ = 0.0f;
};

}  // namespace Game::Screens
