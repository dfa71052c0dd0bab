#pragma once

#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Game::Shop {
class LevelShop;
}

namespace Game::Car {

class CarLoadSetting;

// Deals the catalogue into tiers of rising strength.
class CarSorter : public Utils::SceneSingleton<CarSorter> {
 public:
  struct Tier {
    std::vector<std::shared_ptr<CarLoadSetting>> loadSettings;
  };

  // The catalogue list itself; empty without a shop in the scene.
  std::vector<std::shared_ptr<CarLoadSetting>> GetCars();
  std::vector<Tier> GetTiers() const { return tiers; }
  // Sorts the shop's own list by base engine + boost level, so every reader of the catalogue sees
  // the new order, then deals it into the tiers: count / tiers each, the last taking the rest.
  void Sort();

  std::vector<Tier> tiers;

 private:
  Shop::LevelShop* Shop();

  ::Engine::Ref<Shop::LevelShop> shop_;
};

}  // namespace Game::Car
