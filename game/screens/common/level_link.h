#pragma once

#include <memory>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"
#include "game/screens/seams/screens_level.h"

namespace Game::Level {
class LevelFacade;
}

namespace Game::UI {
class BoosterWindow;
}

namespace Game::Screens {

// The screens' view of the gameplay scene's own level and match: put beside the level facade, it
// answers what the screens ask (car and skin switches, the match's start and end, the level's
// triggers and next opponent) with the facade, its match, the state machine and the player's car.
class LevelLink : public ::Engine::Behaviour, public IScreensLevel {
 public:
  // Scene value: the facade this link speaks for (the one on its object when left empty).
  ::Engine::Ref<::Game::Level::LevelFacade> level;

  void ChangePlayerCar(std::string_view carName, bool ommitUnlockedRestriction, Loaded onLoaded) override;
  void ChangePlayerSkin(const std::shared_ptr<Car::CarSkin>& skin) override;
  std::shared_ptr<Car::CarSkin> SpecialSkin() const override;
  ::Engine::Event<>& PlayedEvent() override;
  void PlayMatch() override;
  int LosesInRow() const override;
  bool IsStartCameraAnimating() const override;
  ::Utils::UI::Window* BoosterWindow() const override;
  ::Engine::Event<bool>& EndingStartedEvent() override;
  void SetLevelTrigger(std::string_view trigger) override;
  void ChangeToNextOpponent() override;
  void AddContinueAdWatched() override;

 protected:
  void Awake() override;

 private:
  ::Game::Level::LevelFacade* Facade() const;

  // Stand in for the match's events while the level has no match, so subscribers always get one.
  ::Engine::Event<> noPlayed_;
  ::Engine::Event<bool> noEndingStarted_;
  // One load at a time tells its caller; a newer switch replaces the wait.
  ::Engine::Connection playerModelLoaded_;
  mutable ::Engine::Ref<::Game::UI::BoosterWindow> booster_;
};

}  // namespace Game::Screens
