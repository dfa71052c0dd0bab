/*
 * Sorts the shop's cars by base strength and deals them into tiers, looking the shop up on first
 * use and again whenever the kept reference is empty.
 */
#include "game/duel/car/car_sorter.h"

#include <algorithm>

#include "engine/scene/scene_functions.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/level_shop.h"

namespace Game::Car {

Shop::LevelShop* CarSorter::Shop() {
  if (!shop_) shop_ = ::Engine::FindObjectOfType<Shop::LevelShop>(true);
  return shop_.Get();
}

std::vector<std::shared_ptr<CarLoadSetting>> CarSorter::GetCars() {
  auto* shop = Shop();
  return shop ? shop->carsLoadSettings : std::vector<std::shared_ptr<CarLoadSetting>>{};
}

void CarSorter::Sort() {
  for (auto& tier : tiers) tier.loadSettings.clear();
  auto* shop = Shop();
  if (!shop || tiers.empty()) return;
  auto& cars = shop->carsLoadSettings;
  // The stable sort keeps equally strong cars in their order, so sorting again gives the same
  // tiers.
  std::stable_sort(cars.begin(), cars.end(), [](const auto& a, const auto& b) {
    return a->baseEngineLevel + a->baseBoostLevel < b->baseEngineLevel + b->baseBoostLevel;
  });
  const std::size_t perTier = cars.size() / tiers.size();
  std::size_t next = 0;
  for (std::size_t t = 0; t < tiers.size(); ++t) {
    // With 11 cars and 3 tiers the shares are 3, 3 and 5; with 2 cars the last tier gets both.
    const std::size_t end = t + 1 == tiers.size() ? cars.size() : next + perTier;
    for (; next < end; ++next) tiers[t].loadSettings.push_back(cars[next]);
  }
}

}  // namespace Game::Car
