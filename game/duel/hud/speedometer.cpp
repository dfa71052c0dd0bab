/*
 * Turns a car's live state into dial readings. Init picks the text templates and the car, sizes
 * the two shift sections from that car's tuning and subscribes to its gear changes; Update then
 * redraws the needle and the texts from the same car. A gear change flashes one section through
 * the shared transitions manager. Without a car the window still shows, but its readings stay as
 * they were.
 */
#include "game/duel/hud/speedometer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/math/mathf.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/core/core.h"
#include "framework/core/utility/format.h"
#include "framework/localization/i_localization_service.h"
#include "game/duel/car/car_config.h"
#include "game/duel/car/car_facade.h"
#include "game/duel/level/duel_level.h"
#include "game/duel/player/player_facade.h"
#include "game/foundation/transitions/transitions_manager.h"

namespace Game::UI {

namespace {

// A translation with a broken template shows the built-in one rather than failing every frame.
std::string FormatNumber(std::string_view format, std::string_view builtIn, std::int64_t value) {
  try {
    return ::Velmora::Utility::Format(format, value);
  } catch (const ::Velmora::Utility::FormatError&) {
    // This call is outside the try block, so the built-in templates must themselves be valid for a
    // single number.
    return ::Velmora::Utility::Format(builtIn, value);
  }
}

std::int32_t TruncatedNonNegative(float speed) {
  // Casting a float beyond the integer's range is undefined, so the speed is capped at about 1.07
  // billion first. 87.9 becomes 87 and -3 becomes 0.
  constexpr float kLargest = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 2);
  return static_cast<std::int32_t>(std::clamp(speed, 0.0f, kLargest));
}

// The player's language's template, or the built-in one when the language has none.
std::string Template(const std::string& key, std::string_view builtIn) {
  std::string text;
  auto localization = ::Velmora::Core::Localization();
  // An empty translation counts as missing.
  if (localization && localization->TryGetString(key, text) && !text.empty()) return text;
  return std::string(builtIn);
}

}  // namespace

Speedometer::ShiftWindow Speedometer::ShiftWindowFills(std::int32_t bestRpmToChangeGear,
                                                       std::int32_t allowedChangeGearOffset, std::int32_t maxEngineRPM,
                                                       float startSectionFillAmount) {
  // For a best of 6000, an offset of 500, a maximum of 8000 and a start of 0, best becomes 6250
  // and a is 0.21875. Red fills 0.21875 and green 0.28125, so the strip between them stands for
  // 6250 down to 5750 RPM.
  const std::int32_t best = bestRpmToChangeGear + allowedChangeGearOffset / 2;
  const float max = static_cast<float>(maxEngineRPM);
  const float a = 1.0f - static_cast<float>(best) / max;
  const float from = startSectionFillAmount;
  const float to = 1.0f - startSectionFillAmount;
  return {::Engine::Mathf::Lerp(from, to, a),
          ::Engine::Mathf::Lerp(from, to, a + static_cast<float>(allowedChangeGearOffset) / max)};
}

std::string Speedometer::SpeedText(std::string_view format, float speed) {
  return FormatNumber(format, kSpeedFormat, TruncatedNonNegative(speed));
}

std::string Speedometer::RpmText(std::string_view format, std::int32_t engineRPM) {
  return FormatNumber(format, kRpmFormat, engineRPM);
}

float Speedometer::NeedleAngle(float minAngle, float maxAngle, std::int32_t engineRPM, std::int32_t maxEngineRPM) {
  // Integer division would give 0 all the way up to the maximum. With angles 90 and -90, 4000 of
  // 8000 RPM puts the needle at 0 degrees. The maximum must not be 0.
  return ::Engine::Mathf::Lerp(minAngle, maxAngle, static_cast<float>(engineRPM) / static_cast<float>(maxEngineRPM));
}

void Speedometer::Init() {
  // The templates are looked up here and not in Update, so a later language change shows only
  // after another Init.
  speedFormat_ = Template(speedFormatKey, kSpeedFormat);
  rpmFormat_ = Template(rpmFormatKey, kRpmFormat);
  // The dial shows the player's car unless the scene names another.
  if (!carFacade) {
    auto* level = ::Game::Level::IDuelLevel::Instance();
    if (auto* player = level != nullptr ? level->Player() : nullptr) carFacade = player->carFacade;
  }
  if (auto* car = carFacade.Get()) {
    const auto& tuning = car->Config();
    const auto fills = ShiftWindowFills(tuning.bestRpmToChangeGear, tuning.allowedChangeGearOffset, tuning.maxEngineRPM,
                                        startSectionFillAmount);
    if (auto* red = redSection.Get()) red->fillAmount = fills.red;
    if (auto* green = greenSection.Get()) green->fillAmount = fills.green;
    gearChanged_ = car->GearChanged.Connect(::Engine::Bind(this, &Speedometer::OnGearChanged));
  }
  Show();
}

void Speedometer::Update() {
  auto* car = carFacade.Get();
  if (car == nullptr) return;
  const std::int32_t maxRpm = car->Config().maxEngineRPM;
  if (auto* needle = pointer.Get()) {
    // Only z is replaced, which keeps the needle's x and y rotation.
    auto angles = needle->LocalEulerAngles();
    angles.z = NeedleAngle(minAngle, maxAngle, car->engineRPM, maxRpm);
    needle->SetLocalEulerAngles(angles);
  }
  if (auto* label = speedText.Get()) label->SetText(SpeedText(speedFormat_, car->speed));
  if (auto* label = gearText.Get()) label->SetText(std::to_string(car->gear));
  if (auto* label = rpmText.Get()) label->SetText(RpmText(rpmFormat_, car->engineRPM));
}

void Speedometer::OnGearChanged(Car::GearChangeInfo change) {
  // Any result other than Correct flashes the red section.
  if (change.info == Car::GearChangeInfo::Info::Correct) {
    if (auto* green = greenSection.Get()) Flash(*green, correctHighlightColor, correctColor, greenFlash_);
  } else if (auto* red = redSection.Get()) {
    Flash(*red, failHighlightColor, failColor, redFlash_);
  }
}

void Speedometer::Flash(::Engine::Image& section, ::Engine::Color from, ::Engine::Color to,
                        std::shared_ptr<::Utils::Transition>& running) {
  auto* manager = ::Utils::TransitionsManager::Instance();
  if (manager == nullptr) {
    // With no manager to run the flash, the section goes straight to its resting colour.
    section.color = to;
    return;
  }
  // Two flashes on one section would both write its colour, so the old one is stopped before the
  // new start colour is set.
  if (running) manager->StopTransition(running);
  section.color = from;
  ::Engine::Ref<::Engine::Image> image(&section);
  running = manager->StartTransition(
      highlightDuration,
      [image, from, to](float progress) {
        if (auto* alive = image.Get()) alive->color = ::Engine::Color::Lerp(from, to, progress);
      },
      [image, to] {
        // Sets the exact resting colour, whatever progress the last step reached.
        if (auto* alive = image.Get()) alive->color = to;
      });
}

}  // namespace Game::UI
