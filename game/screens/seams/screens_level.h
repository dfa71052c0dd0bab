#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/event.h"

namespace Game::Car {
struct CarSkin;
}

namespace Utils::UI {
class Window;
}

namespace Game::Screens {

// What the screens ask of the level and the match beyond what the duel reads of them
// (Game::Level::IDuelLevel): switching the player's car and skin, the match's start and the level's
// own special-skin record. The gameplay scene puts one implementation next to the level; a test puts
// a small one in its scene. While there is none, the screens' calls that need it do nothing.
class IScreensLevel {
 public:
  using Loaded = std::function<void()>;

  virtual ~IScreensLevel() = default;

  // Loads that car into the player's slot (refused for a car the player does not own unless
  // ommitUnlockedRestriction); onLoaded runs once the model is in place.
  virtual void ChangePlayerCar(std::string_view carName, bool ommitUnlockedRestriction, Loaded onLoaded) = 0;
  // Selects and puts on the skin when owned, otherwise the default skin.
  virtual void ChangePlayerSkin(const std::shared_ptr<Car::CarSkin>& skin) = 0;
  // The level's record that stands for every car's special skin.
  virtual std::shared_ptr<Car::CarSkin> SpecialSkin() const = 0;
  // Raised when a match starts.
  virtual ::Engine::Event<>& PlayedEvent() = 0;
  // Starts the fight that is ready.
  virtual void PlayMatch() = 0;
  // Fights the player lost in a row.
  virtual int LosesInRow() const = 0;
  // The start-of-fight camera fly-in is running.
  virtual bool IsStartCameraAnimating() const = 0;
  // The in-fight boost window, or null.
  virtual ::Utils::UI::Window* BoosterWindow() const = 0;

  // The first active implementation in the loaded scenes, cached; null when there is none.
  static IScreensLevel* Instance();
};

}  // namespace Game::Screens
