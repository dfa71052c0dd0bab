#include "game/duel/car/level_shop.h"

#include "engine/core/console.h"
#include "engine/resources/resources.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_skin.h"

namespace Game::Shop {

namespace {

bool AssetExists(std::string_view kind, std::string_view path) {
  std::string error;
  if (::Engine::Resources::Find(path, error)) return true;
  ::Engine::Console::Warning("Car catalogue: the " + std::string(kind) + " \"" + std::string(path) +
                             "\" is left out: " + error);
  return false;
}

}  // namespace

void LevelShop::LoadCatalogue(std::string_view resourcePath) {
  const auto catalogue = ::Engine::ConfigAssets::Load<Catalogue>(resourcePath);
  carsLoadSettings.clear();
  shopSkins.clear();
  for (const auto& path : catalogue.cars) {
    if (!AssetExists("car", path)) continue;
    auto setting = Car::CarLoadSetting::Load(path);
    if (setting->uniqueName.empty() || setting->path.empty()) {
      ::Engine::Console::Warning("Car catalogue: the car \"" + path +
                                 "\" is left out: it names no unique name or no model path.");
      continue;
    }
    carsLoadSettings.push_back(std::move(setting));
  }
  for (const auto& path : catalogue.skins) {
    if (!AssetExists("skin", path)) continue;
    shopSkins.push_back(Car::CarSkin::Load(path));
  }
}

std::shared_ptr<Car::CarLoadSetting> LevelShop::FindCar(std::string_view uniqueName) const {
  for (const auto& setting : carsLoadSettings) {
    if (setting && setting->uniqueName == uniqueName) return setting;
  }
  return nullptr;
}

std::shared_ptr<Car::CarSkin> LevelShop::FindSkin(std::string_view name) const {
  for (const auto& skin : shopSkins) {
    if (skin && skin->name == name) return skin;
  }
  return nullptr;
}

}  // namespace Game::Shop
