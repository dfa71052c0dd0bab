/*
 * Runs a championship on three saved values: a counter, a map index and a running flag. Starting
 * raises the counter and links this level into the chain; loading the level then draws the
 * opponents' cars from that counter; completing moves on to the next map and clears the flag. The
 * flag gates all three steps, so a second start or a second completion changes nothing.
 */
#include "game/duel/level/special_level_config.h"

#include "engine/core/console.h"
#include "engine/core/random.h"
#include "game/duel/car/level_shop.h"
#include "game/duel/level/duel_level.h"
#include "game/foundation/data/user_data_manager.h"

namespace Game::Level {

SpecialLevelConfig* SpecialLevelConfig::Instance() { return instance_.Get(); }

void SpecialLevelConfig::Awake() {
  instance_.Set(this);
  const auto index = static_cast<std::size_t>(specialMapIndex());
  // The index has already been brought into range, so this test fails only when specialMaps is
  // empty, and the map config then stays as it was.
  if (index < specialMaps.size()) SetMapConfig(specialMaps[index]);
  Load();
}

std::int32_t SpecialLevelConfig::ChampionshipsCounter() {
  if (!championshipsCounter_) championshipsCounter_ = UserDataManager::Instance().LoadInt(kChampionshipsCounterKey, 0);
  return *championshipsCounter_;
}

void SpecialLevelConfig::SetChampionshipsCounter(std::int32_t value) {
  championshipsCounter_ = value;
  UserDataManager::Instance().Save(kChampionshipsCounterKey, value);
}

std::int32_t SpecialLevelConfig::specialMapIndex() {
  if (!specialMapIndex_) {
    const std::int32_t saved = UserDataManager::Instance().LoadInt(kSpecialMapKey, 0);
    if (saved < 0 || saved >= static_cast<std::int32_t>(specialMaps.size())) {
      // Goes through the setter so that the corrected index is stored as well as cached; a saved 3
      // with three maps becomes 0.
      SetSpecialMapIndex(0);
    } else {
      specialMapIndex_ = saved;
    }
  }
  return *specialMapIndex_;
}

void SpecialLevelConfig::SetSpecialMapIndex(std::int32_t value) {
  // This also makes the maps cycle: with three maps, completing the one at index 2 asks for 3 and
  // gets 0.
  if (value < 0 || value >= static_cast<std::int32_t>(specialMaps.size())) value = 0;
  specialMapIndex_ = value;
  UserDataManager::Instance().Save(kSpecialMapKey, value);
}

bool SpecialLevelConfig::IsInChampionships() {
  if (!isInChampionships_) isInChampionships_ = UserDataManager::Instance().LoadBool(kIsInChampionshipsKey, false);
  return *isInChampionships_;
}

void SpecialLevelConfig::SetIsInChampionships(bool value) {
  isInChampionships_ = value;
  UserDataManager::Instance().Save(kIsInChampionshipsKey, value);
}

void SpecialLevelConfig::StartChampionships() {
  if (IsInChampionships()) return;
  SetChampionshipsCounter(ChampionshipsCounter() + 1);
  Restore();
  // Spliced in after the level being played, which is finished first; the next-level rule then
  // picks this level because it is not completed.
  auto* level = IDuelLevel::Instance();
  LevelConfig* current = level != nullptr ? level->CurrentConfig() : nullptr;
  if (current != nullptr && current != this) {
    // The old successor must be taken over before the link to it is overwritten: A -> B becomes A
    // -> this -> B. Were this level itself the current one, the link would point back to itself,
    // hence the test above.
    nextConfig = current->nextConfig;
    current->nextConfig = this;
  }
  SetIsInChampionships(true);
}

void SpecialLevelConfig::PrepareChampionships() {
  if (!IsInChampionships()) return;
  auto* level = IDuelLevel::Instance();
  auto* shop = level != nullptr ? level->Shop() : nullptr;
  if (shop == nullptr || shop->carsLoadSettings.empty()) {
    if (!reportedEmptyCatalogue_) {
      reportedEmptyCatalogue_ = true;
      ::Engine::Console::Error(
          "SpecialLevelConfig: the car catalogue is empty; the championship opponents keep their scene cars.", this);
    }
    return;
  }
  // The draw also depends on the catalogue's order and size, so changing either during a
  // championship changes the cars. Two opponents can draw the same car.
  const auto& cars = shop->carsLoadSettings;
  ::Engine::Random::Generator generator(ChampionshipsCounter());
  for (auto& opponent : opponents) {
    opponent.car = cars[static_cast<std::size_t>(generator.Range(0, static_cast<int>(cars.size())))];
  }
}

void SpecialLevelConfig::CompleteChampionships() {
  if (!IsInChampionships()) return;
  SetSpecialMapIndex(specialMapIndex() + 1);
  const auto index = static_cast<std::size_t>(specialMapIndex());
  if (index < specialMaps.size()) SetMapConfig(specialMaps[index]);
  SetIsInChampionships(false);
}

void SpecialLevelConfig::ConfigWillBeLoaded() {
  // Comes first so that the base class's step already finds the drawn cars in the opponents.
  PrepareChampionships();
  LevelConfig::ConfigWillBeLoaded();
}

void SpecialLevelConfig::ForgetSaved() {
  // An empty optional means not yet read, which a cached 0 or false could not express.
  championshipsCounter_.reset();
  specialMapIndex_.reset();
  isInChampionships_.reset();
}

}  // namespace Game::Level
