#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/config_assets.h"
#include "engine/scene/behaviour.h"

namespace Game::Car {
class CarLoadSetting;
struct CarSkin;
}  // namespace Game::Car

namespace Game::Shop {

// The shop's catalogue: every car of the game in catalogue order and the skins sold in the garage.
class LevelShop : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view kCatalogueResource = "Cars/Catalogue";

  // The shipped list of the catalogue's assets, by packaged-resource path.
  struct Catalogue {
    std::vector<std::string> cars;
    std::vector<std::string> skins;
  };

  // Fills both lists from a catalogue asset. An entry whose asset is missing, or a car without a
  // unique name or model path, is left out with a warning: the rest of the shop still works.
  void LoadCatalogue(std::string_view resourcePath = kCatalogueResource);

  // The first car with that unique name, or null.
  std::shared_ptr<Car::CarLoadSetting> FindCar(std::string_view uniqueName) const;
  // The first skin with that object name, or null.
  std::shared_ptr<Car::CarSkin> FindSkin(std::string_view name) const;

  std::vector<std::shared_ptr<Car::CarLoadSetting>> carsLoadSettings;
  std::vector<std::shared_ptr<Car::CarSkin>> shopSkins;
};

ENGINE_CONFIG_FIELDS(LevelShop::Catalogue, cars, skins)

}  // namespace Game::Shop
