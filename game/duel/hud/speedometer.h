#pragma once

#include <cstdint>
#include <memory>
#include <string>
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

  // The dial's shift window as fill amounts of its two radial sections.
  struct ShiftWindow {
    float red = 0.0f;
    float green = 0.0f;
  };
  // With best = bestRpmToChangeGear + allowedChangeGearOffset / 2 (integer) and a = 1 - best / max,
  // red = Lerp(start, 1 - start, a) and green = Lerp(start, 1 - start, a + offset / max).
  static ShiftWindow ShiftWindowFills(std::int32_t bestRpmToChangeGear, std::int32_t allowedChangeGearOffset,
                                      std::int32_t maxEngineRPM, float startSectionFillAmount);
  // A negative speed shows as 0; the speed is truncated.
  static std::string SpeedText(std::string_view format, float speed);
  static std::string RpmText(std::string_view format, std::int32_t engineRPM);
  static float NeedleAngle(float minAngle, float maxAngle, std::int32_t engineRPM, std::int32_t maxEngineRPM);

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
  // Localization keys of the two templates; a language without them shows the built-in ones.
  std::string speedFormatKey = "speedometer_speed";
  std::string rpmFormatKey = "speedometer_rpm";

 protected:
  // Marks the shift window on the dial (real divisions), follows the car's shifts, shows itself.
  void Init() override;
  void Update() override;

 private:
  void OnGearChanged(Car::GearChangeInfo change);
  void Flash(::Engine::Image& section, ::Engine::Color from, ::Engine::Color to,
             std::shared_ptr<::Utils::Transition>& running);

  ::Engine::Connection gearChanged_;
  // One flash per section: a new one starts the section's colour over.
  std::shared_ptr<::Utils::Transition> greenFlash_;
  std::shared_ptr<::Utils::Transition> redFlash_;
  std::string speedFormat_{kSpeedFormat};
  std::string rpmFormat_{kRpmFormat};
};

}  // namespace Game::UI
