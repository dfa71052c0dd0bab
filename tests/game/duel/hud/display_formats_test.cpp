/*
 * Checks the speedometer's static calculations on plain numbers, without a world, a car or a
 * window. They turn drive values into dial fills, label texts and a needle angle, and the cases
 * sit on the edges: rounding, clamping and broken templates.
 */
#include "game/duel/hud/speedometer.h"

#include <gtest/gtest.h>

namespace {

using Game::UI::Speedometer;

TEST(DisplayFormatsTest, TheDialMarksTheShiftWindowWithItsTwoSections) {
  struct Case {
    int best, offset, max;
    float start;
    float red, green;
  };
  const Case cases[] = {
      // The defaults: a = 1 - 8250 / 9000; green is longer by 500 / 9000 of the dial.
      {8000, 500, 9000, 0.0f, 1.0f - 8250.0f / 9000.0f, 1.0f - 8250.0f / 9000.0f + 500.0f / 9000.0f},
      // The sections span the dial between the start fill and its mirror.
      {8000, 500, 9000, 0.1f, 0.1f + 0.8f * (1.0f - 8250.0f / 9000.0f),
       0.1f + 0.8f * (1.0f - 8250.0f / 9000.0f + 500.0f / 9000.0f)},
      // Half an odd offset is rounded down before the division.
      {8000, 501, 9000, 0.0f, 1.0f - 8250.0f / 9000.0f, 1.0f - 8250.0f / 9000.0f + 501.0f / 9000.0f},
      // A window beyond the top of the dial is clamped at its ends.
      {9000, 2000, 9000, 0.0f, 0.0f, 2000.0f / 9000.0f - 1000.0f / 9000.0f},
  };
  // In the odd-offset row 501 / 2 gives 250, so the window's top stays at 8250, while green still
  // grows by the full 501. In the last row the top is 10000: red would be -1/9 and is held at 0,
  // and green is -1/9 + 2/9 = 1/9, measured from the unclamped value.
  for (const auto& c : cases) {
    const auto fills = Speedometer::ShiftWindowFills(c.best, c.offset, c.max, c.start);
    EXPECT_NEAR(fills.red, c.red, 1e-6f) << c.best << " " << c.offset << " " << c.start;
    EXPECT_NEAR(fills.green, c.green, 1e-6f) << c.best << " " << c.offset << " " << c.start;
  }
}

TEST(DisplayFormatsTest, SpeedIsTruncatedAndNeverNegativeAndTheRpmIsShownAsItIs) {
  struct Case {
    float speed;
    const char* text;
  };
  // Truncation, not rounding: 57.9 shows as 57.
  const Case cases[] = {{57.9f, "57 km/h"}, {0.4f, "0 km/h"}, {-3.5f, "0 km/h"}, {120.0f, "120 km/h"}};
  for (const auto& c : cases) EXPECT_EQ(Speedometer::SpeedText(Speedometer::kSpeedFormat, c.speed), c.text);
  EXPECT_EQ(Speedometer::RpmText(Speedometer::kRpmFormat, 8123), "8123 RPM");
  EXPECT_EQ(Speedometer::RpmText(Speedometer::kRpmFormat, 0), "0 RPM");
}

TEST(DisplayFormatsTest, ATranslatedTemplateIsUsedAndABrokenOneFallsBackToTheBuiltInOne) {
  // The bytes around the placeholder must come through unchanged.
  EXPECT_EQ(Speedometer::SpeedText("{0} \xD0\xBA\xD0\xBC/\xD1\x87", 64.2f), "64 \xD0\xBA\xD0\xBC/\xD1\x87");
  // There is only one value to fill in, so a template asking for {1} counts as broken.
  EXPECT_EQ(Speedometer::SpeedText("{1} km/h", 64.2f), "64 km/h");
  // An unclosed brace is handled in the same way.
  EXPECT_EQ(Speedometer::RpmText("{0 RPM", 900), "900 RPM");
}

TEST(DisplayFormatsTest, TheNeedleTurnsFromTheMinimumToTheMaximumAngleWithTheRpm) {
  EXPECT_FLOAT_EQ(Speedometer::NeedleAngle(90.0f, -90.0f, 0, 9000), 90.0f);
  EXPECT_FLOAT_EQ(Speedometer::NeedleAngle(90.0f, -90.0f, 4500, 9000), 0.0f);
  EXPECT_FLOAT_EQ(Speedometer::NeedleAngle(90.0f, -90.0f, 9000, 9000), -90.0f);
  // Unclamped, 9900 RPM would give 90 - 198 = -108 degrees.
  EXPECT_FLOAT_EQ(Speedometer::NeedleAngle(90.0f, -90.0f, 9900, 9000), -90.0f) << "an engine past its top stays there";
}

}  // namespace
