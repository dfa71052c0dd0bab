#pragma once

#include <memory>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "game/duel/car/gear_change_info.h"
#include "game/foundation/windows/window.h"

namespace Engine {
class Image;
class Text;
class Transform;
}  // namespace Engine

namespace Utils {
struct Transition;
}

namespace Game::Car {
class CarFacade;
}

namespace Game::UI {

// The RPM dial of a car: a needle, speed, gear and RPM texts, and the shift window marked in green
// and red, flashing on every shift.
class Speedometer : public ::Utils::UI::Window {
 public:
  static constexpr std::string_view kSpeedFormat = "{0} km/h";
  static constexpr std::string_view kRpmFormat = "{0} RPM";

  ::Engine::Ref<Car::CarFacade> carFacade;
  ::Engine::Ref<::Engine::Transform> pointer;
  // Needle angles at 0 and at full RPM.
  float minAngle = 90.0f;
  float maxAngle = -90.0f;
  ::Engine::Ref<::Engine::Text> speedText;
  ::Engine::Ref<::Engine::Text> gearText;
  ::Engine::Ref<::Engine::Text> rpmText;
  ::Engine::Ref<::Engine::Image> redSection;
  ::Engine::Ref<::Engine::Image> greenSection;
  float startSectionFillAmount = 0.0f;
  float highlightDuration = 0.1f;
  ::Engine::Color correctColor = ::Engine::Color::Green();
  ::Engine::Color correctHighlightColor = ::Engine::Color::White();
  ::Engine::Color failColor = ::Engine::Color::Red();
  ::Engine::Color failHighlightColor = ::Engine::Color::White();

 protected:
  // Marks the shift window on the dial (real divisions), follows the car's shifts, shows itself.
  void Init() override;
  void Update() override;

 private:
  void OnGearChanged(Car::GearChangeInfo change);
  void Flash(::Engine::Image& section, ::Engine::Color from, ::Engine::Color to);

  ::Engine::Connection gearChanged_;
  std::shared_ptr<::Utils::Transition> flash_;
};

}  // namespace Game::UI
