#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Game::Car {
class CarLoadSetting;
}

namespace Game::Gameplay::Level::Maps {
struct MapConfig;
}

namespace Game::Trap {
class TrapBase;
}

namespace Game::Level {

// One level: a map and the ordered row of its fights, on its own child of the configs container.
// Its object name identifies it in the saved data; its place among its siblings is its Index.
class LevelConfig : public ::Engine::Behaviour {
 public:
  // {0} is the level object's name.
  static constexpr std::string_view kDataKeyFormat = "{0}_level_data_2";
  // One per name of the tournament room.
  static constexpr std::size_t kMaxOpponents = 10;
  static constexpr std::size_t kSetTrapsCapacity = 10;

  // One fight.
  struct Opponent {
    // The saved part, in this order.
    struct Data {
      std::int32_t starsAchieved = 0;
      bool isCompleted = false;
    };

    // Scene data: the opponent car wears its special skin, its car can be won, the match raises
    // its strength.
    bool isBoss = false;
    std::shared_ptr<Car::CarLoadSetting> car;
    bool isCompleted = false;
    // The stars of this fight (spelling kept); saved as "starsAchieved".
    std::int32_t startAchieved = 0;
    // Position in its level, set by Load.
    std::int32_t index = 0;

    // The current tournament room's name at this opponent's index ("Player_" beyond the room).
    std::string nickName() const;
    void Complete() { isCompleted = true; }
  };

  // The saved progress, in this order. "isCompleted" is written but never read back: completion
  // is always recomputed from the opponents.
  struct Data {
    bool isCompleted = false;
    std::vector<Opponent::Data> opponents;
  };

  // Scene data.
  bool canBeLooped = true;
  std::vector<Opponent> opponents;
  // Set at run time by the chain; null when none.
  ::Engine::Ref<LevelConfig> nextConfig;
  // Traps for the level that nothing fills; each fight's trap belongs to its map chunk.
  std::vector<::Engine::Ref<Trap::TrapBase>> setTraps;

  LevelConfig();

  const std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig>& MapConfig() const { return mapConfig_; }
  void SetMapConfig(std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig> config) { mapConfig_ = std::move(config); }

  // Its position among its siblings.
  virtual int Index() const;
  // Just before the level is used; empty here.
  virtual void ConfigWillBeLoaded();

  // Every opponent completed (true for a level without opponents).
  bool IsCompleted() const;
  // -1 when absent.
  int OpponentIndex(const Opponent& opponent) const;
  // The first fight not yet won; null when all are.
  Opponent* GetNextOpponent();
  // The fight right after the given one (never called with the last).
  Opponent* GetNextOpponent(const Opponent& opponent);
  bool IsItLastOpponent(const Opponent& opponent) const;
  // The finish line of map chunk min(index, chunks - 1) of this level's loaded map; zero when the
  // map is not loaded.
  glm::vec3 GetFinishPositionForOpponent(const Opponent& opponent) const;
  glm::vec3 GetNextFinishPositionForOpponent(const Opponent& opponent) const;

  void Save();
  // A record that does not parse is kept as a damaged copy and the level stays as authored.
  void Load();
  // No stars, nothing completed; saved.
  void Restore();
  void ClearTraps();

  std::string DataKey() const;
  Data MakeData() const;

 private:
  std::optional<glm::vec3> FinishPositionOfChunk(std::size_t chunk) const;

  std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig> mapConfig_;
};

}  // namespace Game::Level
