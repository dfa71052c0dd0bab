/*
 * Loads paint jobs and works out their profile name, price and ad unlock. Price and
 * CanBeBoughtByAd ask the same sources in turn: the remote entry under SkinName, then the selected
 * car's value for a Special skin, then the skin's own field. Remote text that does not parse falls
 * through to the next source.
 */
#include "game/duel/car/car_skin.h"

#include <charconv>
#include <optional>

#include "framework/core/properties/property_tree.h"
#include "game/duel/car/car_object.h"
#include "game/foundation/remote/remote_config.h"

namespace Game::Car {

namespace {

// The whole text must be a number that fits: "250" gives 250, while "", "+5", "250 " and
// "99999999999" give nothing.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  std::int32_t value = 0;
  const auto* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Boolean texts as the remote console writes them, in any case.
std::optional<bool> ParseBool(std::string_view text) {
  auto equals = [text](std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The cast matters because std::tolower is undefined for negative char values; word itself
      // must be lower case.
      if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
    }
    return true;
  };
  if (equals("true")) return true;
  if (equals("false")) return false;
  return std::nullopt;
}

// The skin's own entry of the remote tree; a skin name is one key, never a path of keys.
std::optional<std::string> RemoteField(const std::string& skinName, std::string_view field) {
  auto skins = RemoteConfig::GetSkinsValues();
  if (!skins) return std::nullopt;
  const auto* entry = skins->PropertyTrees().Find(skinName);
  if (!entry || !*entry) return std::nullopt;
  const auto* property = (*entry)->Properties().Find(field);
  if (!property || !*property) return std::nullopt;
  return (*property)->Value();
}

// "skins/Red" gives "Red", and a path without a slash is returned whole.
std::string LastPathPart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::shared_ptr<CarSkin> CarSkin::Load(std::string_view resourcePath) {
  auto skin = std::make_shared<CarSkin>(::Engine::ConfigAssets::Load<CarSkin>(resourcePath));
  // The name is not among the config fields, so it is set here; SkinName and the remote lookup
  // rely on it.
  skin->name = LastPathPart(resourcePath);
  return skin;
}

std::string CarSkin::SkinName(std::string_view selectedCarName) const {
  // For a car named "Truck" this gives "Special_Truck", so each car has its own entry for the one
  // shared skin.
  if (type == Type::Special) return std::string(kSpecialNamePrefix) + std::string(selectedCarName);
  return name;
}

std::int32_t CarSkin::Price(const PlayerCar& player) const {
  // A negative remote price would pay the player for the skin: it reads as no remote entry.
  if (auto text = RemoteField(SkinName(player.carName), kRemotePriceKey)) {
    if (auto remote = ParseInt(*text); remote && *remote >= 0) return *remote;
  }
  // A Special skin asked about without a model falls back to its own price.
  if (type == Type::Special && player.model) return player.model->specialSkinPrice;
  return price;
}

bool CarSkin::CanBeBoughtByAd(const PlayerCar& player) const {
  if (auto text = RemoteField(SkinName(player.carName), kRemoteAdUnlockKey)) {
    // Tests whether a value was parsed, not the value, so a remote "false" overrides a shipped
    // true.
    if (auto remote = ParseBool(*text)) return *remote;
  }
  if (type == Type::Special && player.model) return player.model->specialSkinCanBeUnlockedByAd;
  return canBeBoughtByAd;
}

}  // namespace Game::Car
