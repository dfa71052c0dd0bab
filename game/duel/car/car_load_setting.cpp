#include "game/duel/car/car_load_setting.h"

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/core/console.h"
#include "engine/storage/prefs.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config_values.h"

namespace Game::Car {

namespace {

std::string LastPathPart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A field of another kind keeps its default; the rest of the record still counts.
template <typename V>
void ReadRecordField(const nlohmann::json& json, const char* name, V& field, bool& wrong) {
  auto it = json.find(name);
  if (it == json.end()) return;
  if constexpr (std::is_same_v<V, bool>) {
    if (it->is_boolean()) return void(field = it->get<bool>());
  } else {
    if (it->is_number_integer()) return void(field = it->get<V>());
  }
  wrong = true;
}

CarLoadSetting::Data ParseData(const std::string& key, const std::string& text) {
  CarLoadSetting::Data data;
  if (text.empty()) return data;
  std::string problem;
  auto parsed = ::Engine::ParseBoundedJson(text, problem);
  nlohmann::json json = parsed ? std::move(*parsed) : nlohmann::json();
  if (!json.is_object()) {
    ::Engine::Console::Warning("Car record \"" + key + "\" is not a JSON object; the car starts without upgrades.");
    return data;
  }
  bool wrong = false;
  ReadRecordField(json, "canUnlockByVideo", data.canUnlockByVideo, wrong);
  ReadRecordField(json, "engineAddLevel", data.engineAddLevel, wrong);
  ReadRecordField(json, "boostAddLevel", data.boostAddLevel, wrong);
  if (wrong) ::Engine::Console::Warning("Car record \"" + key + "\" has fields of the wrong kind; they read as 0.");
  return data;
}

}  // namespace

std::shared_ptr<CarLoadSetting> CarLoadSetting::Load(std::string_view resourcePath) {
  auto setting = std::make_shared<CarLoadSetting>(::Engine::ConfigAssets::Load<CarLoadSetting>(resourcePath));
  setting->SetName(LastPathPart(resourcePath));
  return setting;
}

void CarLoadSetting::SetName(std::string name) {
  name_ = std::move(name);
  dataKey_.reset();
}

std::int32_t CarLoadSetting::EngineLevel() { return baseEngineLevel + GetData().engineAddLevel; }
std::int32_t CarLoadSetting::BoostLevel() { return baseBoostLevel + GetData().boostAddLevel; }

std::int32_t CarLoadSetting::EffectiveEngineLevel() {
  return baseEngineLevel + GetData().engineAddLevel * RemoteConfigValues::GetCarEngineUpgradePower();
}

std::int32_t CarLoadSetting::EffectiveBoostLevel() {
  return baseBoostLevel + GetData().boostAddLevel * RemoteConfigValues::GetCarBonusUpgradePower();
}

void CarLoadSetting::SetCanBeUnlockedByVideo(bool value) {
  GetData().canUnlockByVideo = value;
  Save();
}

const std::string& CarLoadSetting::DataKey() {
  if (!dataKey_) dataKey_ = name_ + std::string(kDataKeySuffix);
  return *dataKey_;
}

CarLoadSetting::Data& CarLoadSetting::GetData() {
  if (!data_) data_ = ParseData(DataKey(), UserDataManager::Instance().LoadString(DataKey(), {}));
  return *data_;
}

void CarLoadSetting::Save() {
  const Data& data = GetData();
  nlohmann::ordered_json json;
  json["canUnlockByVideo"] = data.canUnlockByVideo;
  json["engineAddLevel"] = data.engineAddLevel;
  json["boostAddLevel"] = data.boostAddLevel;
  ::Engine::Prefs::SetString(DataKey(), json.dump());
}

}  // namespace Game::Car
