/*
 * Checks how a CanvasScaler turns screen size and dpi into a scale factor, and how that factor
 * reaches the canvas. The table test calls ComputeScaleFactor directly, with no canvas involved.
 * The frame tests go through the scene instead: settings written on the component or a new screen
 * size show on the canvas only after Frame() has run.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;
using Unit = CanvasScaler::Unit;

// One row of the table. The dpi counts only for the physical size mode, where 0 means that the
// screen reports none.
struct ScalerCase {
  const char* name;
  Mode mode;
  Match match;
  float matchWidthOrHeight;
  Vector2 screen;
  float dpi;
  Unit unit;
  float expected;
};

// Reference resolution 800 x 600 throughout.
const ScalerCase kScalerCases[] = {
    {"reference size", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {800, 600}, 0, Unit::Points, 1},
    {"double size, width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {1600, 1200}, 0, Unit::Points, 2},
    {"double size, height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, {1600, 1200}, 0, Unit::Points, 2},
    {"wide, width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {1600, 600}, 0, Unit::Points, 2},
    {"wide, height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, {1600, 600}, 0, Unit::Points, 1},
    {"wide, halfway in log space", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, {1600, 600}, 0, Unit::Points, 1.41421356f},
    {"opposite ratios cancel", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.5f, {1600, 300}, 0, Unit::Points, 1},
    {"quarter towards height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0.25f, {400, 1200}, 0, Unit::Points, 0.70710678f},
    {"match above 1 is clamped", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 3, {1600, 600}, 0, Unit::Points, 1},
    {"expand takes the smaller ratio", Mode::ScaleWithScreenSize, Match::Expand, 0, {1600, 900}, 0, Unit::Points, 1.5f},
    {"shrink takes the larger ratio", Mode::ScaleWithScreenSize, Match::Shrink, 0, {1600, 900}, 0, Unit::Points, 2},
    {"constant pixel size", Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, {1600, 900}, 0, Unit::Points, 1.25f},
    {"physical points", Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0, {800, 600}, 144, Unit::Points, 2},
    {"physical inches", Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0, {800, 600}, 160, Unit::Inches, 160},
    {"physical, no dpi reported", Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0, {800, 600}, 0, Unit::Picas, 16},
};

// The match value blends the logarithms of the two ratios. A 400 x 1200 screen has ratios 0.5 and
// 2, so at 0.25 the exponent is 0.75 * -1 + 0.25 * 1 = -0.5, and 2^-0.5 is 0.7071. Physical units
// divide the dpi by the units in an inch: 144 / 72 points is 2. The picas row expects 16, which at
// 6 picas to the inch means a fallback of 96 dpi.
TEST(CanvasScalerTest, ScaleFactorForScreenSizesAndMatchValues) {
  for (const auto& c : kScalerCases) {
    SCOPED_TRACE(c.name);
    CanvasScaler scaler;
    scaler.uiScaleMode = c.mode;
    scaler.referenceResolution = {800, 600};
    scaler.screenMatchMode = c.match;
    scaler.matchWidthOrHeight = c.matchWidthOrHeight;
    // Set for every row, though only the constant pixel size row expects it back; the others would
    // show it if it leaked into their result.
    scaler.scaleFactor = 1.25f;
    scaler.physicalUnit = c.unit;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen, c.dpi), c.expected, 1e-5f);
  }
}

using CanvasScalerFrameTest = UiTest;

// The match settings stay at their defaults, so the last expectation also fixes those: 1200 x 600
// against 400 x 300 gives ratios 3 and 2, and the width's ratio wins.
TEST_F(CanvasScalerFrameTest, CanvasTakesTheScreenInReferenceUnits) {
  auto& canvas = MakeCanvas();
  auto& scaler = canvas.GameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = Mode::ScaleWithScreenSize;
  scaler.referenceResolution = {400, 300};
  Frame();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2);
  const auto rect = canvas.GetRectTransform().Rect();
  EXPECT_FLOAT_EQ(rect.width, 400);
  EXPECT_FLOAT_EQ(rect.height, 300);
  const auto corners = canvas.GetRectTransform().GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[0].x, 0) << "the canvas covers the screen from pixel (0, 0)";
  EXPECT_FLOAT_EQ(corners[2].x, kScreenWidth);
  EXPECT_FLOAT_EQ(corners[2].y, kScreenHeight);

  Screen::SetSize(1200, 600);
  Frame();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 3) << "a resized screen is picked up on the next frame";
}

// No scaler is added here, so the factor read back is the canvas's own: the refused call leaves it
// at 1.
TEST_F(CanvasScalerFrameTest, ZeroScaleIsRefused) {
  auto& canvas = MakeCanvas();
  canvas.SetScaleFactor(0);
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1);
  EXPECT_TRUE(Logged(LogKind::Error, "scale factor"));
}

}  // namespace
}  // namespace Engine::Testing
