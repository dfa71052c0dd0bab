#pragma once

#include <cstdint>
#include <string>

namespace Game::Shop {

// The base of every shop item: what it costs, in which currency, and whether a rewarded video may
// stand in for the price.
struct BuyItem {
  enum class PriceType { Cash = 0, Gems = 1, HardCurrency = 2 };

  virtual ~BuyItem() = default;

  // Grants the item; items that only carry data grant nothing themselves.
  virtual void Use() {}

  std::string nameLocaleKey;
  // A sprite name of the packaged sprite sets.
  std::string icon;
  PriceType priceType = PriceType::Cash;
  std::int32_t price = 0;
  bool canBeBoughtByAd = false;
};

}  // namespace Game::Shop
