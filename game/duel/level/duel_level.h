#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/event.h"

namespace Game::Car {
class CarLoadSetting;
struct CarSkin;
class VersusManager;
}  // namespace Game::Car

namespace Game::Player {
class PlayerFacade;
}

namespace Game::Shop {
class LevelShop;
}

namespace Game::Level {

class LevelConfig;

// The level as the cars, the match, the rope, the camera, the player and the opponent read it.
// LevelFacade is its one implementation; the parts below the level flow reach it through this, so
// that each of them can be built and tested without the whole level (a test puts a small
// implementation in its scene).
class IDuelLevel {
 public:
  virtual ~IDuelLevel() = default;

  // Map, both cars with their models, finish line and trap in place, rope shown.
  virtual bool IsConfigReady() const = 0;
  // Finish lines of this fight and of the next, with the facade's start offset.
  virtual glm::vec3 CurrentFinishPosition() const = 0;
  virtual glm::vec3 NextFinishPosition() const = 0;
  virtual bool IsLastOpponentOfMapNow() const = 0;
  // The current level is the championship level.
  virtual bool IsSpecialLevelNow() const = 0;
  virtual bool IsCurrentOpponentBoss() const = 0;
  // Null when there is no current opponent or it has no car.
  virtual std::shared_ptr<Car::CarLoadSetting> CurrentOpponentCar() const = 0;
  // The current opponent's index in the current level; -1 when there is none.
  virtual int CurrentOpponentIndex() const = 0;
  // The analytics level id "{0} (map: {1}, opponent: {2})".
  virtual std::string CurrentId() const = 0;
  // The end of the bonus road of the current level's map; none while the map is not loaded.
  virtual std::optional<glm::vec3> CurrentEndingDistance() const = 0;
  // The player won: the current opponent is marked completed and the level's progress saved.
  virtual void CompleteCurrentOpponent() = 0;
  virtual std::shared_ptr<Car::CarSkin> DefaultSkin() const = 0;
  virtual ::Game::Shop::LevelShop* Shop() const = 0;
  virtual ::Game::Player::PlayerFacade* Player() const = 0;
  virtual ::Game::Car::VersusManager* VersusManager() const = 0;
  // Back to selecting: player, rope and match reset, then the current level and opponent again.
  virtual void Restore() = 0;
  virtual ::Engine::Event<>& MapAndOpponentSelectedEvent() = 0;

  // What the level's own records, maps and scenery read of the level flow.
  // The level now played (chosen on first read); null when the chain has none.
  virtual LevelConfig* CurrentConfig() = 0;
  // The map chunk of the current fight: 0 on the special level, else the current opponent's index.
  virtual int CurrentMapChunkIndex() = 0;
  // Raised with the level each time a fight is ready to play.
  virtual ::Engine::Event<LevelConfig&>& ConfigChangedEvent() = 0;
  // Raised by Restore after player, rope and match were reset, before the next selection.
  virtual ::Engine::Event<>& RestoredEvent() = 0;
  // Where the match's losing car is; none while the match has not decided.
  virtual std::optional<glm::vec3> LoserPosition() const = 0;

  // The first active implementation in the loaded scenes, cached; null when there is none.
  static IDuelLevel* Instance();
};

}  // namespace Game::Level
