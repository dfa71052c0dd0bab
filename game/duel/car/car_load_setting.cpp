/*
 * Combines a packaged car asset with a small JSON record from the preference store to give a car's
 * levels. Load fills the base fields and sets the name, and the name forms the key of the record.
 * The first GetData call reads and checks the record, and later calls share that cached copy.
 * Changes are made in the cached copy and reach the store only through Save, so the name has to be
 * set before the record is first used.
 */
#include "game/duel/car/car_load_setting.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/damaged_record.h"
#include "game/foundation/data/user_data_manager.h"
#include "game/foundation/remote/remote_config_values.h"

namespace Game::Car {

namespace {

std::string LastPathPart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  // "cars/red/coupe" gives "coupe"; a path without a slash is returned whole.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A field of another kind, or a whole number beyond 32 bits, is not what Save wrote.
template <typename V>
bool ReadRecordField(const nlohmann::json& json, const char* name, V& field) {
  auto it = json.find(name);
  // A missing field keeps its default and counts as read, so a record lacking one is still
  // accepted.
  if (it == json.end()) return true;
  if constexpr (std::is_same_v<V, bool>) {
    if (!it->is_boolean()) return false;
    field = it->get<bool>();
  } else {
    if (!it->is_number_integer()) return false;
    // Cast directly, 18446744073709551615 would become -1 and pass the range check. Clamped to the
    // 64-bit maximum first, it is rejected.
    const auto wide = it->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                     it->get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                                               : it->get<std::int64_t>();
    if (wide < std::numeric_limits<V>::min() || wide > std::numeric_limits<V>::max()) return false;
    field = static_cast<V>(wide);
  }
  return true;
}

// A record that does not read as a whole is kept aside before anything can overwrite it, and the
// car starts without upgrades.
CarLoadSetting::Data ParseData(const std::string& key, const std::string& text) {
  if (text.empty()) return {};
  std::string problem;
  auto parsed = ::Engine::ParseBoundedJson(text, problem);
  CarLoadSetting::Data data;
  const bool whole = parsed && parsed->is_object() &&
                     ReadRecordField(*parsed, "canUnlockByVideo", data.canUnlockByVideo) &&
                     ReadRecordField(*parsed, "engineAddLevel", data.engineAddLevel) &&
                     ReadRecordField(*parsed, "boostAddLevel", data.boostAddLevel);
  if (whole) return data;
  KeepDamagedRecord(key, text);
  // Not data: the checks stop at the first bad field, so earlier fields may already be filled in.
  return {};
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
  // With base 3, two bought levels and a power of 2 this gives 7, while EngineLevel gives 5.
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
  // Going through GetData loads the stored record first, so a save before any read does not
  // replace it with defaults.
  const Data& data = GetData();
  nlohmann::ordered_json json;
  json["canUnlockByVideo"] = data.canUnlockByVideo;
  json["engineAddLevel"] = data.engineAddLevel;
  json["boostAddLevel"] = data.boostAddLevel;
  ::Engine::Prefs::SetString(DataKey(), json.dump());
}

}  // namespace Game::Car
