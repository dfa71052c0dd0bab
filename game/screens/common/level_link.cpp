#include "game/screens/common/level_link.h"

#include <string>
#include <utility>

#include "engine/core/console.h"
#include "engine/scene/scene_functions.h"
#include "game/duel/camera/start_camera_animation.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/level/level_facade.h"
#include "game/duel/level/level_state_machine.h"
#include "game/duel/match/versus_manager.h"
#include "game/duel/player/player_facade.h"

namespace Game::Screens {

namespace {
constexpr std::string_view kChangeOpponentTrigger = "Change Opponent";
constexpr std::string_view kContinueTrigger = "Continue";
}  // namespace

void LevelLink::Awake() {
  if (!level) level = GetComponent<::Game::Level::LevelFacade>();
}

::Game::Level::LevelFacade* LevelLink::Facade() const { return level.Get(); }

void LevelLink::ChangePlayerCar(std::string_view carName, bool ommitUnlockedRestriction, Loaded onLoaded) {
  auto* facade = Facade();
  if (facade == nullptr) return;
  auto* profile = facade->Player();
  // The facade refuses these without a word; the caller's completion must not wait for a load that
  // never comes.
  if (!ommitUnlockedRestriction && (profile == nullptr || !profile->IsCarOwned(carName))) return;
  if (!facade->GetCarLoadSettingByName(carName)) return;
  auto* match = facade->VersusManager();
  auto* car = match != nullptr ? match->playerCarFacade.Get() : nullptr;
  if (car == nullptr) return;
  // Reached only once the request has passed the checks, so a refused one leaves an earlier wait
  // in place; an accepted one ends it even when it brings no callback.
  playerModelLoaded_ = {};
  if (onLoaded) {
    // Connected before the facade is asked, so a model that arrives during that call is not
    // missed.
    playerModelLoaded_ = car->CarChanged.Connect([this, onLoaded = std::move(onLoaded)](::Game::Car::CarObject&) {
      // Clearing the connection can destroy this lambda and the callback it holds, so the callback
      // is copied out first. Clearing before the call also lets the callback start another switch
      // without losing its new wait.
      const Loaded done = onLoaded;
      playerModelLoaded_ = {};
      done();
    });
  }
  facade->ChangePlayerCar(carName, ommitUnlockedRestriction);
}

void LevelLink::ChangePlayerSkin(const std::shared_ptr<Car::CarSkin>& skin) {
  if (auto* facade = Facade()) facade->ChangePlayerSkin(skin);
}

std::shared_ptr<Car::CarSkin> LevelLink::SpecialSkin() const {
  auto* facade = Facade();
  return facade != nullptr ? facade->specialSkin : nullptr;
}

::Engine::Event<>& LevelLink::PlayedEvent() {
  auto* facade = Facade();
  auto* match = facade != nullptr ? facade->VersusManager() : nullptr;
  return match != nullptr ? match->Played : noPlayed_;
}

void LevelLink::PlayMatch() {
  auto* facade = Facade();
  if (auto* match = facade != nullptr ? facade->VersusManager() : nullptr) match->Play();
}

int LevelLink::LosesInRow() const {
  auto* facade = Facade();
  auto* match = facade != nullptr ? facade->VersusManager() : nullptr;
  return match != nullptr ? match->LosesInRow() : 0;
}

bool LevelLink::IsStartCameraAnimating() const { return ::Game::Gameplay::StartCameraAnimation::isAnimating(); }

::Utils::UI::Window* LevelLink::BoosterWindow() const {
  // The search is repeated until a window is found; after that the kept reference serves later
  // calls.
  if (!booster_) booster_ = ::Engine::FindObjectOfType<::Game::UI::BoosterWindow>(true);
  return booster_.Get();
}

::Engine::Event<bool>& LevelLink::EndingStartedEvent() {
  auto* facade = Facade();
  auto* match = facade != nullptr ? facade->VersusManager() : nullptr;
  return match != nullptr ? match->EndingStarted : noEndingStarted_;
}

void LevelLink::SetLevelTrigger(std::string_view trigger) {
  auto* facade = Facade();
  auto* machine = facade != nullptr ? facade->stateMachine() : nullptr;
  // Without a state machine even an unknown trigger name passes without the warning below.
  if (machine == nullptr) return;
  if (trigger == kChangeOpponentTrigger) {
    machine->ChangeOpponent();
  } else if (trigger == kContinueTrigger) {
    machine->Continue();
  } else {
    ::Engine::Console::Warning("The level has no trigger " + std::string(trigger));
  }
}

void LevelLink::ChangeToNextOpponent() {
  if (auto* facade = Facade()) facade->ChangeToNextOpponent();
}

void LevelLink::AddContinueAdWatched() {
  auto* facade = Facade();
  if (auto* match = facade != nullptr ? facade->VersusManager() : nullptr) match->Analytics().continueAdsWatched += 1;
}

}  // namespace Game::Screens
