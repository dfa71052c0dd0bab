#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "game/duel/level/level_config.h"
#include "game/foundation/singletons/scene_instance.h"

namespace Game::Level {

// The championship level: one in the gameplay scene, outside the container's list; it joins the
// chain only by being spliced in after the current level while a championship runs.
class SpecialLevelConfig : public LevelConfig {
 public:
  static constexpr int kIndex = -999;
  static constexpr std::string_view kChampionshipsCounterKey = "ChampionshipsCounter";
  static constexpr std::string_view kSpecialMapKey = "ChampionshipsSpecialMap";
  static constexpr std::string_view kIsInChampionshipsKey = "IsInChampionships";

  // The stadium maps, one championship after the other.
  std::vector<std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig>> specialMaps;

  // Registered at creation, else the one found in the scene.
  static SpecialLevelConfig* Instance();

  // Saved at once on every set; read once and cached.
  std::int32_t ChampionshipsCounter();
  void SetChampionshipsCounter(std::int32_t value);
  // Out of range reads and writes as 0.
  std::int32_t specialMapIndex();
  void SetSpecialMapIndex(std::int32_t value);
  bool IsInChampionships();
  void SetIsInChampionships(bool value);

  // Nothing while one runs; otherwise counts it, resets the fights and splices the level in after
  // the level flow's current level.
  void StartChampionships();
  // While one runs: every opponent's car drawn from the catalogue with a generator seeded by the
  // counter, so the bracket and the fights agree.
  void PrepareChampionships();
  // While one runs: the next special map, and the championship ends.
  void CompleteChampionships();
  // Every saved value was wiped: the next read goes to the store again.
  void ForgetSaved();

  int Index() const override { return kIndex; }
  void ConfigWillBeLoaded() override;

 protected:
  // Registers as the instance, takes its special map and loads its progress.
  void Awake() override;

 private:
  std::optional<std::int32_t> championshipsCounter_;
  std::optional<std::int32_t> specialMapIndex_;
  std::optional<bool> isInChampionships_;
  bool reportedEmptyCatalogue_ = false;

  static inline ::Utils::SceneInstance<SpecialLevelConfig> instance_;
};

}  // namespace Game::Level
