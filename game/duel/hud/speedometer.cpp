#include "game/duel/hud/speedometer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/math/mathf.h"
#include "framework/core/utility/format.h"

namespace Game::UI {

namespace {

// A translation with a broken template shows the built-in one rather than failing every frame.
std::string FormatNumber(std::string_view format, std::string_view builtIn, std::int64_t value) {
  try {
    return ::Velmora::Utility::Format(format, value);
  } catch (const ::Velmora::Utility::FormatError&) {
    return ::Velmora::Utility::Format(builtIn, value);
  }
}

std::int32_t TruncatedNonNegative(float speed) {
  constexpr float kLargest = static_cast<float>(std::numeric_limits<std::int32_t>::max() / 2);
  return static_cast<std::int32_t>(std::clamp(speed, 0.0f, kLargest));
}

}  // namespace

Speedometer::ShiftWindow Speedometer::ShiftWindowFills(std::int32_t bestRpmToChangeGear,
                                                       std::int32_t allowedChangeGearOffset, std::int32_t maxEngineRPM,
                                                       float startSectionFillAmount) {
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
  return ::Engine::Mathf::Lerp(minAngle, maxAngle, static_cast<float>(engineRPM) / static_cast<float>(maxEngineRPM));
}

}  // namespace Game::UI
