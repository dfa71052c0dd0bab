/*
 * Turns a profile into one JSON text and back. Parse hands each field to the Read overload chosen
 * by the field's C++ type and returns either a whole profile or nothing, so one value of the wrong
 * kind rejects the record. Missing keys keep their defaults and unknown keys are ignored, which
 * lets the set of fields grow. A new field needs its key in both Serialize and Parse.
 */
#include "game/duel/player/player_data.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace Game::Player {

namespace {

using Json = nlohmann::ordered_json;

// A field that is present must have the kind SaveGame writes; one that is missing keeps its
// default, as a record written before the field existed does.
bool Read(const Json& record, const char* key, std::string& field) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  // The kind is checked first because get throws on a mismatch, while Parse reports failure by its
  // return value.
  if (!it->is_string()) return false;
  field = it->get<std::string>();
  return true;
}

bool Read(const Json& record, const char* key, std::int32_t& field) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  // The JSON parser stores non-negative integers as unsigned and negative ones as signed, so each
  // needs its own range check. Here 2147483647 is accepted and 2147483648 is refused instead of
  // wrapping to a negative amount.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    field = static_cast<std::int32_t>(value);
    return true;
  }
  // Fractions and numbers written like 5.0 are floating-point to the parser and are refused here.
  if (!it->is_number_integer()) return false;
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return false;
  field = static_cast<std::int32_t>(value);
  return true;
}

bool Read(const Json& record, const char* key, bool& field) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  if (!it->is_boolean()) return false;
  field = it->get<bool>();
  return true;
}

bool Read(const Json& record, const char* key, std::vector<std::string>& field) {
  auto it = record.find(key);
  if (it == record.end()) return true;
  if (!it->is_array()) return false;
  // Collected aside so that a bad entry leaves the field untouched: for ["A", 3] the second entry
  // returns false and "A" is dropped with the local list.
  std::vector<std::string> values;
  values.reserve(it->size());
  for (const auto& entry : *it) {
    if (!entry.is_string()) return false;
    values.push_back(entry.get<std::string>());
  }
  field = std::move(values);
  return true;
}

}  // namespace

std::string PlayerData::Serialize() const {
  // The ordered JSON type keeps keys in the order of these assignments; the default one would sort
  // them by name.
  Json record;
  record["nickname"] = nickname;
  record["carName"] = carName;
  record["selectedSkin"] = selectedSkin;
  record["cash"] = cash;
  record["gems"] = gems;
  record["unlockedLevel"] = unlockedLevel;
  record["engineLevel"] = engineLevel;
  record["tiresLevel"] = tiresLevel;
  record["bonusLevel"] = bonusLevel;
  record["completedLoopedLevels"] = completedLoopedLevels;
  record["unlockedCars"] = unlockedCars;
  record["ownedSkins"] = ownedSkins;
  record["haveNewCar"] = haveNewCar;
  record["haveNewSkin"] = haveNewSkin;
  // A nickname typed on a device may hold bytes that are not UTF-8; they are saved as U+FFFD
  // rather than making the save throw and the profile go unsaved.
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PlayerData> PlayerData::Parse(std::string_view text) {
  // The last argument turns parse exceptions off. Malformed text gives a discarded value, which is
  // not an object, so it leaves by the same check as valid JSON of another shape, such as [1].
  const Json record = Json::parse(text, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  PlayerData data;
  // The chain stops at the first field that fails, and the half-filled local never leaves this
  // method. An empty object passes and gives a profile of defaults.
  const bool ok = Read(record, "nickname", data.nickname) && Read(record, "carName", data.carName) &&
                  Read(record, "selectedSkin", data.selectedSkin) && Read(record, "cash", data.cash) &&
                  Read(record, "gems", data.gems) && Read(record, "unlockedLevel", data.unlockedLevel) &&
                  Read(record, "engineLevel", data.engineLevel) && Read(record, "tiresLevel", data.tiresLevel) &&
                  Read(record, "bonusLevel", data.bonusLevel) &&
                  Read(record, "completedLoopedLevels", data.completedLoopedLevels) &&
                  Read(record, "unlockedCars", data.unlockedCars) && Read(record, "ownedSkins", data.ownedSkins) &&
                  Read(record, "haveNewCar", data.haveNewCar) && Read(record, "haveNewSkin", data.haveNewSkin);
  if (!ok) return std::nullopt;
  return data;
}

}  // namespace Game::Player
