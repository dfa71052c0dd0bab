/*
 * Grants what the shop's items promise, acting on the player found through the current level. A
 * car or skin pack filters the cars that still qualify and keeps its choice by name in the user
 * data, so the choice outlives the pack object. Using a pack grants that saved choice; with no car
 * left to grant, the fallback item is used instead. Currency and bonus amounts are worked out when
 * asked for, from the player's upgrades or the remote configuration.
 */
#include "game/screens/shop/shop_items.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_sorter.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/car/upgrades_economy_config.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config.h"
#include "game/screens/common/remote_economy.h"
#include "game/screens/seams/screens_level.h"

namespace Game::Shop {

namespace {

Player::PlayerFacade* ThePlayer() {
  auto* level = Level::IDuelLevel::Instance();
  return level ? level->Player() : nullptr;
}

void UseFallback(const std::shared_ptr<BuyItem>& fallback) {
  if (fallback) fallback->Use();
}

// Cash amounts are shown rounded: to 500 below 10,000, to 5,000 from there on.
std::int32_t RoundCashAmount(std::int32_t product) {
  constexpr std::int32_t kSmallStep = 500;
  constexpr std::int32_t kLargeStep = 5000;
  constexpr std::int32_t kLargeFrom = 10000;
  const std::int32_t step = product < kLargeFrom ? kSmallStep : kLargeStep;
  // Integer division drops the remainder, so the result goes down: 9,999 gives 9,500, 14,999 gives
  // 10,000 and anything from 0 to 499 gives 0.
  return product / step * step;
}

}  // namespace

std::int32_t CurrencyPack::value() const {
  if (type == CurrencyType::Gems) return defaultValue;
  const auto* player = ThePlayer();
  const Car::UpgradesEconomyConfig defaults;
  const auto& economy = player && player->upgradesEconomyConfig ? *player->upgradesEconomyConfig : defaults;
  // The mean of the two upgrade levels, cut to a whole number: engine 3 and boost 4 give level 3.
  // Without a player the price of level 0 counts.
  const std::int32_t level = player ? (player->Upgrades().engine + player->Upgrades().boost) / 2 : 0;
  // Rounding comes after the product: a default of 3 at a price of 4,100 makes 12,300 and is
  // returned as 10,000.
  return RoundCashAmount(Screens::SaturatedProduct(defaultValue, economy.engine.GetPrice(level)));
}

void CurrencyPack::ApplyRemoteConfig() {
  if (!remoteKey.empty()) Screens::ReadRemoteAmount(remoteKey, defaultValue);
}

// The amount is computed again here, so it follows the upgrades at the moment of use and not those
// at the time a row was drawn. Without a player nothing is granted.
void CurrencyPack::Use() {
  auto* player = ThePlayer();
  if (!player) return;
  if (type == CurrencyType::Gems) {
    player->AddGems(value());
  } else if (type == CurrencyType::Cash) {
    player->AddCash(value());
  }
}

void SpecialOffer::Use() {
  for (const auto& item : items) {
    if (item) item->Use();
  }
}

const std::vector<std::shared_ptr<Car::CarLoadSetting>>& CarPack::GetNotOwnedCars() {
  // The returned reference is to this member, rebuilt at each call: a caller still holding it sees
  // the list change when CanBeUsed or RefreshCurrentCar runs.
  notOwnedCars.clear();
  auto* sorter = Car::CarSorter::Instance();
  const auto* player = ThePlayer();
  if (!sorter) return notOwnedCars;
  const auto tiers = sorter->GetTiers();
  for (const auto index : carTiers) {
    // A tier index outside the catalogue is skipped, so the pack still offers the cars of its
    // other tiers.
    if (index < 0 || static_cast<std::size_t>(index) >= tiers.size()) continue;
    for (const auto& car : tiers[static_cast<std::size_t>(index)].loadSettings) {
      // Without a player no car counts as owned, so each car of the tiers is a candidate.
      if (car && !(player && player->IsCarOwned(*car))) notOwnedCars.push_back(car);
    }
  }
  return notOwnedCars;
}

bool CarPack::CanBeUsed() { return !GetNotOwnedCars().empty(); }

std::string CarPack::CurrentCar() const { return UserDataManager::Instance().LoadString(name, ""); }

void CarPack::SetCurrentCar(std::string_view uniqueName) { UserDataManager::Instance().Save(name, uniqueName); }

// Steps through the candidates from last to first. With A, B and C and nothing saved it picks C,
// the next call picks B, then A, and A stays from there on. A saved car that is no longer a
// candidate gives position -1, which the clamp turns into the first one.
void CarPack::RefreshCurrentCar() {
  const auto& candidates = GetNotOwnedCars();
  if (candidates.empty()) return SetCurrentCar("");
  const auto saved = CurrentCar();
  if (saved.empty()) return SetCurrentCar(candidates.back()->uniqueName);
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const auto& car) { return car->uniqueName == saved; });
  const auto position = found == candidates.end() ? -1 : static_cast<int>(found - candidates.begin());
  const auto next = std::clamp(position - 1, 0, static_cast<int>(candidates.size()) - 1);
  SetCurrentCar(candidates[static_cast<std::size_t>(next)]->uniqueName);
}

void CarPack::Use() {
  if (!CanBeUsed()) return UseFallback(fallbackItem);
  // The pack picks its car when it is displayed; one used before that picks it now rather than
  // granting a car without a name.
  if (CurrentCar().empty()) RefreshCurrentCar();
  const auto car = CurrentCar();
  // The car is added before the switch, so the player already owns it when the level changes to
  // it.
  if (auto* player = ThePlayer()) player->AddCar(car);
  if (auto* level = Screens::IScreensLevel::Instance()) level->ChangePlayerCar(car, false, nullptr);
  // Runs after AddCar because the candidates are filtered by ownership: the car just granted drops
  // out and the next one is saved.
  RefreshCurrentCar();
}

std::string SpecialSkinPack::SavedKey() const { return std::string(kCurrentKeyPrefix) + name; }

const std::vector<std::shared_ptr<Car::CarLoadSetting>>& SpecialSkinPack::GetCarsWithoutSpecialSkin() {
  carsWithoutSpecialSkin.clear();
  auto* level = Level::IDuelLevel::Instance();
  const auto* shop = level ? level->Shop() : nullptr;
  const auto* player = level ? level->Player() : nullptr;
  // Unlike in the car pack, a missing player gives an empty list, which sends Use to the fallback
  // item.
  if (!shop || !player) return carsWithoutSpecialSkin;
  for (const auto& car : shop->carsLoadSettings) {
    if (car && player->IsCarOwned(*car) && !player->IsSpecialSkinUnlocked(car->uniqueName)) {
      carsWithoutSpecialSkin.push_back(car);
    }
  }
  return carsWithoutSpecialSkin;
}

bool SpecialSkinPack::CanBeUsed() { return !GetCarsWithoutSpecialSkin().empty(); }

std::shared_ptr<Car::CarLoadSetting> SpecialSkinPack::CurrentCarWithoutSkin() {
  const auto saved = UserDataManager::Instance().LoadString(SavedKey(), "");
  if (saved.empty()) return nullptr;
  // The saved name is looked up among the cars that still lack the skin, so a choice whose skin
  // has been unlocked since counts as none.
  for (const auto& car : GetCarsWithoutSpecialSkin()) {
    if (car->uniqueName == saved) return car;
  }
  return nullptr;
}

void SpecialSkinPack::SetCurrentCarWithoutSkin(const std::shared_ptr<Car::CarLoadSetting>& car) {
  // A null car saves an empty name, which CurrentCarWithoutSkin reads as no choice.
  UserDataManager::Instance().Save(SavedKey(), car ? std::string_view(car->uniqueName) : std::string_view());
}

void SpecialSkinPack::RefreshCurrentSkin() {
  const auto candidates = GetCarsWithoutSpecialSkin();
  if (candidates.empty()) return SetCurrentCarWithoutSkin(nullptr);
  // This relies on Range leaving out its upper bound: an index equal to size() would lie past the
  // end.
  SetCurrentCarWithoutSkin(candidates[static_cast<std::size_t>(::Engine::Random::Range(0, static_cast<int>(candidates.size())))]);
}

void SpecialSkinPack::Use(bool changeCar) {
  if (!CanBeUsed()) return UseFallback(fallbackItem);
  if (!CurrentCarWithoutSkin()) RefreshCurrentSkin();
  const auto car = CurrentCarWithoutSkin();
  auto* player = ThePlayer();
  if (!car || !player) return;
  // No new choice is saved here: once the skin is unlocked the saved car stops qualifying, and the
  // next Use picks another.
  player->UnlockSpecialSkin(*car);
  if (!changeCar) return;
  auto* level = Screens::IScreensLevel::Instance();
  if (!level) return;
  // The special skin resolves to the player's current car, so it is put on only once that car drives.
  level->ChangePlayerCar(car->uniqueName, false, [] {
    // The level is looked up again because this runs later, when the one that started the change
    // may be gone.
    if (auto* loaded = Screens::IScreensLevel::Instance()) loaded->ChangePlayerSkin(loaded->SpecialSkin());
  });
}

std::int32_t SpecialBonus::amount() {
  // Until the remote configuration is ready the amount held so far is returned, 10 unless it was
  // set otherwise.
  if (!Screens::IsRemoteReady()) return _amount;
  if (tier == Tier::Tier1) Screens::ReadRemoteAmount(kTier1Key, _amount);
  if (tier == Tier::Tier2) Screens::ReadRemoteAmount(kTier2Key, _amount);
  return _amount;
}

void SpecialBonus::Use() {
  if (bonusType != BonusType::InstantBoost) return;
  auto& refills = Player::BoostRefils::Instance();
  if (refills.CanUse()) return refills.Add(amount());
  UseFallback(fallbackItem);
}

}  // namespace Game::Shop
