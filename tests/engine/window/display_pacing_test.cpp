/*
 * Checks ChooseDisplayPacing against a table of display and target settings, comparing for each
 * row the swap interval and whether the display or the frame loop does the waiting.
 */
#include "engine/window/display_pacing.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct PacingCase {
  const char* name;
  bool vsync;
  int refreshRate;
  int targetFrameRate;
  DisplayPacing expected;
};

// With vsync on, the interval is the number of refreshes a frame stays up: 120 Hz at a target of
// 30 gives 4. A rate reported one below the multiple still counts, so 119 at 60 gives 2. When no
// whole number fits, as with 144 at 60, the interval stays 1 and displayPaces is false.
const PacingCase kPacingCases[] = {
    {"the target is the refresh rate", true, 60, 60, {1, true}},
    {"a 59.94 Hz display reported as 59", true, 59, 60, {1, true}},
    {"half a 120 Hz display", true, 120, 60, {2, true}},
    {"half a 119.88 Hz display reported as 119", true, 119, 60, {2, true}},
    {"a quarter of 120 Hz", true, 120, 30, {4, true}},
    {"a target above the refresh rate is capped by it", true, 60, 120, {1, true}},
    {"144 Hz is no multiple of 60: the loop waits, vsync stays on", true, 144, 60, {1, false}},
    {"75 Hz is no multiple of 60", true, 75, 60, {1, false}},
    {"an unknown refresh rate: the loop waits", true, 0, 60, {1, false}},
    {"no target: as fast as the display", true, 60, -1, {1, true}},
    {"no vsync: presenting never waits", false, 60, 60, {0, false}},
    {"no vsync and no target", false, 0, 0, {0, false}},
};

TEST(DisplayPacingTest, SwapIntervalAndWhoWaitsForEachDisplayAndTarget) {
  for (const auto& c : kPacingCases) {
    SCOPED_TRACE(c.name);
    const DisplayPacing pacing = ChooseDisplayPacing(c.vsync, c.refreshRate, c.targetFrameRate);
    EXPECT_EQ(pacing.swapInterval, c.expected.swapInterval);
    EXPECT_EQ(pacing.displayPaces, c.expected.displayPaces);
  }
}

}  // namespace
}  // namespace Engine
