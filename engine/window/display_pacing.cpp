#include "engine/window/display_pacing.h"

#include <cmath>
#include <cstdlib>

namespace Engine {

namespace {
// Displays report 59 or 60 for 59.94 Hz, 143 or 144 for 143.9 Hz: rates within this share of a
// whole multiple of the target count as that multiple.
constexpr double kRefreshTolerance = 0.03;
}  // namespace

DisplayPacing ChooseDisplayPacing(bool vsync, int refreshRate, int targetFrameRate) {
  if (!vsync) return {0, false};
  if (refreshRate <= 0) return {1, false};
  if (targetFrameRate <= 0) return {1, true};
  const double ratio = static_cast<double>(refreshRate) / targetFrameRate;
  if (ratio < 1.0 + kRefreshTolerance) return {1, true};
  const double whole = std::round(ratio);
  if (std::abs(ratio - whole) <= whole * kRefreshTolerance) return {static_cast<int>(whole), true};
  return {1, false};
}

}  // namespace Engine
