/*
 * Draws up to three rewards when the chest opens, pays them on the spot and then reveals them one
 * tap at a time. Shown resets the state, Opened draws and starts the cooldown, Step passes on
 * taps, and Hidden starts the coin flight and clears everything. Step does nothing unless the
 * chest is both shown and opened, and the `paid` mark on each item keeps Pay from granting it
 * again.
 */
#include "game/screens/tournament/championship_chest.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/tournament/tournament_texts.h"

namespace Game::Screens {

float ChampionshipChest::RandomValue() const { return randomValue ? randomValue() : ::Engine::Random::Value(); }

void ChampionshipChest::Shown() {
  isShown_ = true;
  // A new showing starts from an empty chest: what the last one drew was paid when drawn.
  rewards_.clear();
  rewardIndex_ = 0;
  isGettingReward_ = false;
}

ChestRewardItem ChampionshipChest::Pick(ChestRewardType type) {
  ChestRewardItem item{.type = type};
  switch (type) {
    case ChestRewardType::COINS:
      item.Name = LocalizedText("coins");
      // With an upgrade price of 250 this is 1500 coins. A price of 0, or no price callback, gives
      // 0 and the item is dropped from the draw.
      item.Amount = SaturatedProduct(engineUpgradePrice ? engineUpgradePrice() : 0, kCoinsPerUpgradePrice);
      break;
    case ChestRewardType::GEMS:
      item.Name = LocalizedText("gems");
      item.Amount = kGems;
      break;
    case ChestRewardType::BOOSTS:
      item.Name = LocalizedText("instant_boosts");
      item.Amount = kBoosts;
      break;
    case ChestRewardType::CAR:
      item.Name = LocalizedText("new_epic_car");
      // The grant happens right here, as only it can tell whether anything was left to give. The
      // item is therefore marked paid, and an amount of 0 means nothing was granted.
      item.Amount = grantFirstUnownedCar && grantFirstUnownedCar() ? 1 : 0;
      item.paid = true;
      break;
    case ChestRewardType::SKIN:
      item.Name = LocalizedText("new_skin");
      item.Amount = grantFirstUnownedSkin && grantFirstUnownedSkin() ? 1 : 0;
      item.paid = true;
      break;
  }
  return item;
}

void ChampionshipChest::Pay(ChestRewardItem& item) {
  if (item.paid) return;
  item.paid = true;
  switch (item.type) {
    case ChestRewardType::COINS:
      if (addCash) addCash(item.Amount);
      break;
    case ChestRewardType::GEMS:
      if (addGems) addGems(item.Amount);
      break;
    case ChestRewardType::BOOSTS:
      if (addBoosts) addBoosts(item.Amount);
      break;
    case ChestRewardType::CAR:
    case ChestRewardType::SKIN:
      break;
  }
}

void ChampionshipChest::RandomizeRewards() {
  rewards_.clear();
  // A count of 0 or 1 always gives gems, and no random value is used up for that choice.
  const bool firstChampionship = (championshipsCounter ? championshipsCounter() : 0) < 2;
  rewards_.push_back(Pick(!firstChampionship && RandomValue() < 0.5f ? ChestRewardType::COINS : ChestRewardType::GEMS));
  rewards_.push_back(Pick(ChestRewardType::CAR));
  const bool boosts = canUseBoosts && canUseBoosts() && RandomValue() < 0.5f;
  rewards_.push_back(Pick(boosts ? ChestRewardType::BOOSTS : ChestRewardType::SKIN));
  // Removes the empty draws, so the list can be shorter than three. With a count of 3, random
  // values 0.4 and 0.7, boosts usable and a price of 250, it holds 1500 coins, a car and a skin,
  // less whichever of the last two is already fully owned.
  std::erase_if(rewards_, [](const ChestRewardItem& item) { return item.Amount == 0; });
  for (auto& item : rewards_) Pay(item);
  rewardIndex_ = 0;
}

void ChampionshipChest::Opened() {
  // One draw per opening: what was drawn is already paid.
  if (isGettingReward_) return;
  isGettingReward_ = true;
  tapCooldown_ = RewardTapCooldown;
  RandomizeRewards();
}

void ChampionshipChest::Step(float dt, bool tapped) {
  if (!isShown_ || !isGettingReward_) return;
  tapCooldown_ -= dt;
  // A tap during the cooldown is dropped, not kept for later.
  if (tapCooldown_ < 0.0f && tapped) PlayerTappedForReward();
}

void ChampionshipChest::PlayerTappedForReward() {
  if (rewardIndex_ < rewards_.size()) {
    tapCooldown_ = RewardTapCooldown;
    ++rewardIndex_;
    // With three rewards the first two taps return here, while the third reveals the last one and
    // reports the collection at once. An empty list reports on the first tap. Later taps report
    // again, so rewardCollected must bear repeated calls.
    if (rewardIndex_ < rewards_.size()) return;
  }
  if (rewardCollected) rewardCollected();
}

void ChampionshipChest::Hidden() {
  isShown_ = false;
  if (isGettingReward_) {
    for (const auto& item : rewards_) {
      // Coins fly whether or not they were revealed, since they were paid at the draw. This has to
      // come before the list is cleared.
      if (item.type == ChestRewardType::COINS && playCoinsFlight) playCoinsFlight(item.Amount);
    }
  }
  // Leaving the opened state here keeps the next hide after an ordinary match from showing the
  // flight again.
  isGettingReward_ = false;
  rewards_.clear();
  rewardIndex_ = 0;
}

}  // namespace Game::Screens
