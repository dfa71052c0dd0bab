/*
 * Keeps one level's fights and their progress. Load numbers the fights and copies a saved record
 * over the authored ones by position, Save writes that record back under a key made from the
 * object's name, and Restore clears it. The progress decides which fight comes next, and a fight's
 * index picks the map chunk whose finish line it uses, so Load has to run before finish positions
 * are asked for.
 */
#include "game/duel/level/level_config.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_object.h"
#include "engine/storage/prefs.h"
#include "game/duel/car/damaged_record.h"
#include "game/duel/map/map_chunk.h"
#include "game/duel/map/map_object.h"
#include "game/duel/map/maps_loader.h"
#include "game/duel/opponent/name_generator.h"
#include "game/duel/traps/trap_base.h"

namespace Game::Level {

namespace {

// The saved record read whole before any of it is used, so that a record that does not fit leaves
// the level exactly as authored.
std::optional<LevelConfig::Data> ParseData(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  // Exceptions are off, so malformed text comes back as a discarded value, which is no object and
  // is refused here.
  if (!json.is_object()) return std::nullopt;
  const auto opponents = json.find("opponents");
  if (opponents == json.end() || !opponents->is_array()) return std::nullopt;
  LevelConfig::Data data;
  for (const auto& entry : *opponents) {
    if (!entry.is_object()) return std::nullopt;
    LevelConfig::Opponent::Data opponent;
    // A missing field keeps its default, while one of the wrong type rejects the whole record.
    if (auto stars = entry.find("starsAchieved"); stars != entry.end()) {
      if (!stars->is_number_integer()) return std::nullopt;
      opponent.starsAchieved = stars->get<std::int32_t>();
    }
    if (auto completed = entry.find("isCompleted"); completed != entry.end()) {
      if (!completed->is_boolean()) return std::nullopt;
      opponent.isCompleted = completed->get<bool>();
    }
    data.opponents.push_back(opponent);
  }
  return data;
}

}  // namespace

std::string LevelConfig::Opponent::nickName() const {
  auto* room = ::Game::Player::NameGenerator::Instance();
  if (room == nullptr) return std::string(::Game::Player::NameGenerator::kNoRoomName);
  return room->GetPlayerNameFromRoom(index);
}

LevelConfig::LevelConfig() { setTraps.reserve(kSetTrapsCapacity); }

int LevelConfig::Index() const { return Transform().GetSiblingIndex(); }

void LevelConfig::ConfigWillBeLoaded() {}

bool LevelConfig::IsCompleted() const {
  return std::all_of(opponents.begin(), opponents.end(), [](const Opponent& o) { return o.isCompleted; });
}

// Matches by address, so the argument must be an element of this level's own list; a copy with
// equal values gives -1.
int LevelConfig::OpponentIndex(const Opponent& opponent) const {
  for (std::size_t i = 0; i < opponents.size(); ++i) {
    if (&opponents[i] == &opponent) return static_cast<int>(i);
  }
  return -1;
}

LevelConfig::Opponent* LevelConfig::GetNextOpponent() {
  for (auto& opponent : opponents) {
    if (!opponent.isCompleted) return &opponent;
  }
  return nullptr;
}

LevelConfig::Opponent* LevelConfig::GetNextOpponent(const Opponent& opponent) {
  const int index = OpponentIndex(opponent);
  if (index < 0 || index + 1 >= static_cast<int>(opponents.size())) return nullptr;
  return &opponents[static_cast<std::size_t>(index + 1)];
}

bool LevelConfig::IsItLastOpponent(const Opponent& opponent) const {
  return !opponents.empty() && &opponents.back() == &opponent;
}

std::optional<glm::vec3> LevelConfig::FinishPositionOfChunk(std::size_t chunk) const {
  auto* loader = MapsLoader::Instance();
  MapObject* map = loader != nullptr ? loader->GetMap(*this) : nullptr;
  // The empty list is turned away first because size() - 1 would wrap around. With 3 chunks, chunk
  // 5 is cut to index 2.
  if (map == nullptr || map->chunks.empty()) return std::nullopt;
  MapChunk* found = map->chunks[std::min(chunk, map->chunks.size() - 1)].Get();
  if (found == nullptr) return std::nullopt;
  return found->FinishLinePosition();
}

glm::vec3 LevelConfig::GetFinishPositionForOpponent(const Opponent& opponent) const {
  return FinishPositionOfChunk(static_cast<std::size_t>(std::max(opponent.index, 0))).value_or(glm::vec3(0.0f));
}

glm::vec3 LevelConfig::GetNextFinishPositionForOpponent(const Opponent& opponent) const {
  // For the last of 3 fights on 3 chunks this asks for chunk 3, which is cut to 2, so the result
  // equals the current finish line.
  return FinishPositionOfChunk(static_cast<std::size_t>(std::max(opponent.index, 0)) + 1).value_or(glm::vec3(0.0f));
}

std::string LevelConfig::DataKey() const {
  std::string key(kDataKeyFormat);
  // An object named Level1 gets the key Level1_level_data_2; renaming the object leaves its old
  // progress behind.
  return key.replace(key.find("{0}"), 3, GameObject().Name());
}

LevelConfig::Data LevelConfig::MakeData() const {
  Data data;
  data.isCompleted = IsCompleted();
  for (const auto& opponent : opponents) data.opponents.push_back({opponent.startAchieved, opponent.isCompleted});
  return data;
}

void LevelConfig::Save() {
  const Data data = MakeData();
  nlohmann::ordered_json json;
  json["isCompleted"] = data.isCompleted;
  json["opponents"] = nlohmann::ordered_json::array();
  for (const auto& opponent : data.opponents) {
    nlohmann::ordered_json entry;
    entry["starsAchieved"] = opponent.starsAchieved;
    entry["isCompleted"] = opponent.isCompleted;
    json["opponents"].push_back(std::move(entry));
  }
  ::Engine::Prefs::SetString(DataKey(), json.dump());
}

void LevelConfig::Load() {
  // Done before the early returns, so the fights are numbered even with no record or a damaged
  // one.
  for (std::size_t i = 0; i < opponents.size(); ++i) opponents[i].index = static_cast<std::int32_t>(i);
  const std::string key = DataKey();
  const std::string text = ::Engine::Prefs::GetString(key);
  if (text.empty()) return;
  const auto data = ParseData(text);
  if (!data) {
    KeepDamagedRecord(key, text);
    return;
  }
  // Records are matched by position. With 2 saved fights and 3 authored, the third keeps its
  // authored state; surplus saved ones are ignored.
  const std::size_t count = std::min(data->opponents.size(), opponents.size());
  for (std::size_t j = 0; j < count; ++j) {
    opponents[j].isCompleted = data->opponents[j].isCompleted;
    opponents[j].startAchieved = data->opponents[j].starsAchieved;
  }
}

void LevelConfig::Restore() {
  for (auto& opponent : opponents) {
    opponent.startAchieved = 0;
    opponent.isCompleted = false;
  }
  // Without this the old progress would come back at the next Load.
  Save();
}

void LevelConfig::ClearTraps() {
  for (auto& ref : setTraps) {
    if (auto* trap = ref.Get()) {
      trap->Restore();
      trap->GameObject().SetActive(false);
    }
  }
  setTraps.clear();
}

}  // namespace Game::Level
