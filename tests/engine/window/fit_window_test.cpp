/*
 * Checks with a table of sizes that FitWindow shrinks a wanted window to the available room, keeps
 * its proportions and does not enlarge it.
 */
#include <gtest/gtest.h>

#include "engine/window/window.h"

namespace Engine {
namespace {

struct FitCase {
  const char* name;
  WindowSize wanted;
  WindowSize room;
  WindowSize expected;
};

// Both sides shrink by the tighter ratio. For 1728 x 972 that is 972 / 1280, so the width is 720 *
// 972 / 1280 = 546.75, expected as 546.
const FitCase kFitCases[] = {
    {"room enough", {720, 1280}, {2304, 1296}, {720, 1280}},
    {"a 1080p display: smaller, still 9:16", {720, 1280}, {1728, 972}, {546, 972}},
    {"narrow room limits the width", {720, 1280}, {360, 2000}, {360, 640}},
    {"exactly the room", {720, 1280}, {720, 1280}, {720, 1280}},
    {"unknown room", {720, 1280}, {0, 0}, {720, 1280}},
    {"a small window asked for stays small", {160, 120}, {1152, 921}, {160, 120}},
};

TEST(FitWindowTest, KeepsTheShapeAndFitsTheRoom) {
  for (const auto& c : kFitCases) {
    SCOPED_TRACE(c.name);
    const WindowSize fitted = FitWindow(c.wanted, c.room);
    EXPECT_EQ(fitted, c.expected);
    // Whole pixels bend the shape slightly, so the ratio gets a tolerance: 546 / 972 is 0.5617
    // against 0.5625.
    EXPECT_NEAR(static_cast<double>(fitted.width) / fitted.height,
                static_cast<double>(c.wanted.width) / c.wanted.height, 0.01);
  }
}

}  // namespace
}  // namespace Engine
