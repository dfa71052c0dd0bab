/*
 * Answers the level interface from public fields, read afresh at each call, so a test can change
 * an answer between two steps. Completing an opponent and restoring only raise counters that a
 * test can check. The events are owned here and handed out by reference, but nothing in this class
 * raises them: a test that needs a listener to react sets the fields first and then raises the
 * event itself.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/level/level_config.h"

namespace GameTesting {

// A level whose answers a test sets, for the cars, the match, the rope, the camera, the player and
// the opponent to be tested without the level flow: put it on an object of the test scene.
class DuelTestLevel : public Engine::Behaviour, public Game::Level::IDuelLevel {
 public:
  bool IsConfigReady() const override { return ready; }
  glm::vec3 CurrentFinishPosition() const override { return finishPosition; }
  glm::vec3 NextFinishPosition() const override { return nextFinishPosition; }
  bool IsLastOpponentOfMapNow() const override { return lastOpponentOfMap; }
  bool IsSpecialLevelNow() const override { return specialLevel; }
  bool IsCurrentOpponentBoss() const override { return bossFight; }
  std::shared_ptr<Game::Car::CarLoadSetting> CurrentOpponentCar() const override { return opponentCar; }
  int CurrentOpponentIndex() const override { return opponentIndex; }
  std::string CurrentId() const override { return currentId; }
  std::optional<glm::vec3> CurrentEndingDistance() const override { return endingDistance; }
  // Leaves opponentIndex and lastOpponentOfMap as they are; a test that needs the next opponent
  // sets them itself.
  void CompleteCurrentOpponent() override { ++completedOpponents; }
  std::shared_ptr<Game::Car::CarSkin> DefaultSkin() const override { return defaultSkin; }
  Game::Shop::LevelShop* Shop() const override { return shop.Get(); }
  Game::Player::PlayerFacade* Player() const override { return player.Get(); }
  Game::Car::VersusManager* VersusManager() const override { return versus.Get(); }
  // Does not raise the restored event, so listeners stay untouched unless the test raises it.
  void Restore() override { ++restores; }
  Engine::Event<>& MapAndOpponentSelectedEvent() override { return mapAndOpponentSelected; }
  // Assigning currentConfig does not raise configChanged; the two have to be kept in step by the
  // test.
  Game::Level::LevelConfig* CurrentConfig() override { return currentConfig.Get(); }
  int CurrentMapChunkIndex() override { return mapChunkIndex; }
  Engine::Event<Game::Level::LevelConfig&>& ConfigChangedEvent() override { return configChanged; }
  Engine::Event<>& RestoredEvent() override { return restored; }
  std::optional<glm::vec3> LoserPosition() const override { return loserPosition; }

  // Starts true, so only tests about waiting for the configuration need to touch it.
  bool ready = true;
  glm::vec3 finishPosition{0.0f};
  glm::vec3 nextFinishPosition{0.0f};
  bool lastOpponentOfMap = false;
  bool specialLevel = false;
  bool bossFight = false;
  std::shared_ptr<Game::Car::CarLoadSetting> opponentCar;
  int opponentIndex = 0;
  std::string currentId = "1 (map: Test, opponent: Digger)";
  std::optional<glm::vec3> endingDistance;
  std::shared_ptr<Game::Car::CarSkin> defaultSkin;
  Engine::Ref<Game::Shop::LevelShop> shop;
  Engine::Ref<Game::Player::PlayerFacade> player;
  Engine::Ref<Game::Car::VersusManager> versus;
  Engine::Event<> mapAndOpponentSelected;
  Engine::Ref<Game::Level::LevelConfig> currentConfig;
  int mapChunkIndex = 0;
  Engine::Event<Game::Level::LevelConfig&> configChanged;
  Engine::Event<> restored;
  // Empty means that no loser position is known; a test sets it before starting whatever reads it.
  std::optional<glm::vec3> loserPosition;

  int completedOpponents = 0;
  int restores = 0;
};

}  // namespace GameTesting
