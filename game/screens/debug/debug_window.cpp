/*
 * Backs a debug panel: it stores a map and car choice as a JSON record in the preferences, grants
 * cars, skins and cash, and wipes the saved data. Init removes the panel unless a local flag or
 * the remote switch asks for it. Clicks update the choice, then the highlight, and end by writing
 * the record through Save. Grants go through the loaded level's player and shop and do nothing
 * when one they need is missing.
 */
#include "game/screens/debug/debug_window.h"

#include <map>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/core/core.h"
#include "framework/privacy/i_consent_service.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/special_level_config.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/player/boost_refils.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/remote/remote_config.h"
#include "game/foundation/startup/game_loader.h"
#include "sdk/ads/rules/ads_config.h"

namespace Game::Level {

namespace {

constexpr ::Engine::Color kHighlighted{0.5f, 0.5f, 0.5f, 1.0f};

::Engine::Image* ButtonImage(::Engine::Button* button) {
  return button ? button->GameObject().GetComponent<::Engine::Image>() : nullptr;
}

}  // namespace

std::string DebugWindow::DebugData::ToJson() const {
  // Written by hand: the keys keep this order.
  nlohmann::ordered_json json;
  json["isMapShouldBeSelectedByDefault"] = isMapShouldBeSelectedByDefault;
  json["isOpponentShouldBeSelectedByDefault"] = isOpponentShouldBeSelectedByDefault;
  json["selectedMap"] = selectedMap;
  json["selectedCar"] = selectedCar;
  return json.dump();
}

std::optional<DebugWindow::DebugData> DebugWindow::DebugData::Parse(std::string_view text) {
  // With exceptions turned off, broken text gives a discarded value, which is not an object and so
  // ends in the empty result.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  DebugData data;
  // A missing or null key keeps the default and counts as read, while a wrong type rejects the
  // whole record. So {"selectedMap":"A"} is accepted, and {"selectedMap":5} gives nothing.
  const auto read = [&json](const char* key, auto& field) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return true;
    try {
      it->get_to(field);
      return true;
    } catch (const nlohmann::json::exception&) {
      return false;
    }
  };
  if (!read("isMapShouldBeSelectedByDefault", data.isMapShouldBeSelectedByDefault) ||
      !read("isOpponentShouldBeSelectedByDefault", data.isOpponentShouldBeSelectedByDefault) ||
      !read("selectedMap", data.selectedMap) || !read("selectedCar", data.selectedCar)) {
    return std::nullopt;
  }
  return data;
}

IDuelLevel* DebugWindow::level() const { return IDuelLevel::Instance(); }

bool DebugWindow::IsPanelWanted() const {
  if (ignoreRemoteConfig) return true;
  if (!::GameLoader::IsRemoteConfig()) return false;
  // An absent value compares unequal to the switch text, so the panel needs an exact match.
  return ::Game::RemoteConfig::GetRemoteValue(kRemoteSwitchKey) == std::optional<std::string>(kRemoteSwitchOn);
}

void DebugWindow::Init() {
  if (!IsPanelWanted()) {
    if (auto* panel = debugObject.Get()) ::Engine::Destroy(*panel);
  }
  Load();
}

std::optional<DebugWindow::DebugData> DebugWindow::Load() {
  const std::string text = ::Engine::Prefs::GetString(std::string(DataKey), "");
  if (text.empty()) return std::nullopt;
  auto data = DebugData::Parse(text);
  if (!data) ::Engine::Console::Warning("DebugWindow: \"" + std::string(DataKey) + "\" is not a debug record; ignored");
  return data;
}

void DebugWindow::Save() {
  DebugData data;
  data.selectedMap = selectedMap;
  data.selectedCar = selectedCar;
  ::Engine::Prefs::SetString(std::string(DataKey), data.ToJson());
}

void DebugWindow::OnMapButtonClicked(const std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig>& map,
                                     ::Engine::Button* button) {
  if (!map) return;
  selectedMap = map->mapName;
  ChangeMapButtonHighlight(ButtonImage(button));
  // Without a loader the map is not loaded now, but the choice is still saved.
  if (auto* loader = MapsLoader::Instance()) loader->LoadDebugMap(map);
  Save();
}

void DebugWindow::OnCarClicked(const ::Game::Car::CarObject& car, ::Engine::Button* button) {
  ChooseCar(car.GameObject().Name(), button);
}

void DebugWindow::OnCarClicked(const ::Game::Car::CarLoadSetting& car, ::Engine::Button* button) {
  // Takes the last part of the path: in "Cars/Red/Coupe" the last slash is at 8, so the name
  // starts at 9 and is "Coupe". A path with no slash is used whole, and an empty one falls back to
  // uniqueName.
  const auto slash = car.path.find_last_of('/');
  ChooseCar(car.path.empty() ? car.uniqueName : car.path.substr(slash == std::string::npos ? 0 : slash + 1), button);
}

void DebugWindow::ChooseCar(std::string name, ::Engine::Button* button) {
  selectedCar = std::move(name);
  ChangeCarButtonHighlight(ButtonImage(button));
  Save();
}

// Moves the grey mark: the earlier image turns white and the new one takes its place in the
// reference. Without an image the earlier highlight stays. Maps and cars pass their own reference,
// so choosing one does not clear the other.
void DebugWindow::ChangeHighlight(::Engine::Ref<::Engine::Image>& selected, ::Engine::Image* image) {
  if (!image) return;
  if (auto* previous = selected.Get(); previous && previous != image) previous->color = ::Engine::Color::White();
  image->color = kHighlighted;
  selected = image;
}

void DebugWindow::ChangeMapButtonHighlight(::Engine::Image* image) { ChangeHighlight(selectedMapButtonImage, image); }

void DebugWindow::ChangeCarButtonHighlight(::Engine::Image* image) { ChangeHighlight(selectedCarButtonImage, image); }

// Deleting the preferences does not reach values these objects hold in memory, and a later save
// could write them back. A new class that caches saved values has to be added here.
void DebugWindow::ForgetCachedSaves() {
  if (auto* controller = ::GameController::Existing()) controller->ForgetSavedCounters();
  ::Game::Player::BoostRefils::Instance().ForgetSaved();
  if (auto* championship = SpecialLevelConfig::Instance()) championship->ForgetSaved();
  if (auto* names = ::Game::Player::NameGenerator::Instance()) names->ForgetSaved();
  AdsConfig::ForgetPacing();
}

void DebugWindow::ClearData() {
  auto consent = ::Velmora::Core::GetService<::Velmora::Privacy::IConsentService>();
  std::map<::Velmora::Privacy::ConsentType, ::Velmora::Privacy::ConsentStatus> before;
  if (consent) {
    // Taken before the wipe, so that ReloadStatuses receives the statuses as they stood then.
    for (auto kind : ::Velmora::Privacy::kSingleConsentTypes) before[kind] = consent->GetConsentStatus(kind);
  }
  ::Engine::Prefs::DeleteAll();
  // The caches go after the wipe and before the scene loads again, so the new scene does not start
  // from values held over from before.
  ForgetCachedSaves();
  if (consent) consent->ReloadStatuses(before);
  if (auto* scene = ::Engine::SceneManager::GetActiveScene()) {
    // On the next frame, once the button that asked has returned.
    ::Engine::SceneManager::LoadSceneAsync(scene->Name(), ::Engine::LoadSceneMode::Single);
  }
}

void DebugWindow::UnlockAllCars() {
  auto* hub = level();
  auto* player = hub ? hub->Player() : nullptr;
  auto* shop = hub ? hub->Shop() : nullptr;
  if (!player || !shop) return;
  std::vector<std::string> cars;
  for (const auto& car : shop->carsLoadSettings) {
    if (car) cars.push_back(car->uniqueName);
  }
  // The collected list is handed over as a whole to replace the old one, not added car by car.
  player->ReplaceUnlockedCars(std::move(cars));
}

void DebugWindow::UnlockAllSkin() {
  auto* hub = level();
  auto* player = hub ? hub->Player() : nullptr;
  auto* shop = hub ? hub->Shop() : nullptr;
  if (!player || !shop) return;
  std::vector<std::string> skins;
  for (const auto& skin : shop->shopSkins) {
    if (skin) skins.push_back(skin->name);
  }
  // Special skins are not taken from shopSkins: their names are derived from the uniqueName of
  // each car in the catalogue.
  for (const auto& car : shop->carsLoadSettings) {
    if (car) skins.push_back(::Game::Player::PlayerFacade::GetSpecialSkinName(car->uniqueName));
  }
  player->ReplaceOwnedSkins(std::move(skins));
}

void DebugWindow::AddCash(std::int32_t amount) {
  auto* hub = level();
  if (auto* player = hub ? hub->Player() : nullptr) player->AddCash(amount);
}

}  // namespace Game::Level
