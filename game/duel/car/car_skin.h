#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/resources/config_assets.h"
#include "game/duel/car/buy_item.h"

namespace Game::Car {

class CarObject;

// A paint job sold in the garage: a main colour and four painted parts written into the model's
// material property blocks, or one of the model's own looks (Default, Special).
struct CarSkin : Shop::BuyItem {
  static constexpr std::string_view kSpecialNamePrefix = "Special_";
  static constexpr std::string_view kRemotePriceKey = "price";
  static constexpr std::string_view kRemoteAdUnlockKey = "canBeUnlockedByAd";

  enum class Type { Color = 0, Texture = 1, Default = 2, Special = 3 };

  struct Part {
    // A texture name; empty when the part is only coloured.
    std::string texture;
    ::Engine::Color color = ::Engine::Color::White();
    float colorToTextureFade = 0.0f;
  };

  // Who asks about a price: the selected car's name and model. One Special skin stands for the
  // special paint of every car, so its name and shipped price come from the selected car.
  struct PlayerCar {
    std::string_view carName;
    const CarObject* model = nullptr;
  };

  // The asset at a packaged-resource path, named after the last part of the path. A missing or
  // malformed asset is logged and reads as the code defaults.
  static std::shared_ptr<CarSkin> Load(std::string_view resourcePath);

  // The name the profile knows the skin by.
  std::string SkinName(std::string_view selectedCarName) const;
  // The remote "skins_prices" entry for the skin wins over the shipped values when it parses (and,
  // for the price, is not below 0).
  std::int32_t Price(const PlayerCar& player) const;
  bool CanBeBoughtByAd(const PlayerCar& player) const;

  std::string name;
  Type type = Type::Color;
  ::Engine::Color mainColor = ::Engine::Color::White();
  Part hood;
  Part wheelArches;
  Part body1;
  Part body2;
};

ENGINE_CONFIG_FIELDS(CarSkin::Part, texture, color, colorToTextureFade)
ENGINE_CONFIG_FIELDS(CarSkin, nameLocaleKey, icon, priceType, price, canBeBoughtByAd, type, mainColor, hood,
                     wheelArches, body1, body2)

}  // namespace Game::Car
