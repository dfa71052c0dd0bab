#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/duel/car/buy_item.h"

namespace Game::Car {
class CarLoadSetting;
}

namespace Game::Shop {

// Cash or gems. A cash pack's amount follows the player's upgrades, so it stays worth buying.
struct CurrencyPack : BuyItem {
  enum class CurrencyType { Cash = 0, Gems = 1 };

  std::string remoteKey;
  std::int32_t defaultValue = 0;
  CurrencyType type = CurrencyType::Cash;

  // Computed anew at every read.
  std::int32_t value() const;
  // The remote amount under remoteKey replaces defaultValue (an amount below 0 is refused).
  void ApplyRemoteConfig();
  void Use() override;
};

// Several items granted together, in order.
struct SpecialOffer : BuyItem {
  std::vector<std::shared_ptr<BuyItem>> items;
  void Use() override;
};

// A skin shown inside an offer; it grants nothing itself.
struct SkinOffer : BuyItem {};

// A car the player does not own yet, picked from some tiers of the car catalogue; when every such car
// is owned, the fallback item instead.
struct CarPack : BuyItem {
  // The asset's name: the preference key of the car the pack grants next.
  std::string name;
  std::vector<std::int32_t> carTiers;
  std::shared_ptr<BuyItem> fallbackItem;
  std::vector<std::shared_ptr<Car::CarLoadSetting>> notOwnedCars;

  bool CanBeUsed();
  std::string CurrentCar() const;
  void SetCurrentCar(std::string_view uniqueName);
  const std::vector<std::shared_ptr<Car::CarLoadSetting>>& GetNotOwnedCars();
  void RefreshCurrentCar();
  void Use() override;
};

// The special skin of one owned car that lacks it; when every owned car has it, the fallback item.
struct SpecialSkinPack : BuyItem {
  static constexpr std::string_view kCurrentKeyPrefix = "current_special_skin";

  // The asset's name: with the prefix above, the preference key of the car chosen next.
  std::string name;
  std::shared_ptr<BuyItem> fallbackItem;
  std::vector<std::shared_ptr<Car::CarLoadSetting>> carsWithoutSpecialSkin;

  bool CanBeUsed();
  std::shared_ptr<Car::CarLoadSetting> CurrentCarWithoutSkin();
  void SetCurrentCarWithoutSkin(const std::shared_ptr<Car::CarLoadSetting>& car);
  const std::vector<std::shared_ptr<Car::CarLoadSetting>>& GetCarsWithoutSpecialSkin();
  void RefreshCurrentSkin();
  void Use() override { Use(true); }
  // With changeCar the player also drives that car, in its special skin, once it has loaded.
  void Use(bool changeCar);

 private:
  std::string SavedKey() const;
};

// Instant-boost refills; while refills are not available, the fallback item.
struct SpecialBonus : BuyItem {
  enum class BonusType { InstantBoost = 0 };
  enum class Tier { Tier1 = 0, Tier2 = 1 };
  static constexpr std::string_view kTier1Key = "instant_boost_tier1_amount";
  static constexpr std::string_view kTier2Key = "instant_boost_tier2_amount";

  std::int32_t _amount = 10;
  BonusType bonusType = BonusType::InstantBoost;
  Tier tier = Tier::Tier1;
  std::shared_ptr<BuyItem> fallbackItem;

  // The remote amount of the tier once the remote configuration is ready, read at every call.
  std::int32_t amount();
  void Use() override;
};

}  // namespace Game::Shop
