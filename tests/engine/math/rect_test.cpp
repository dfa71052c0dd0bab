/*
 * Checks that rectangles include their min edges but not their max edges, so that neighbours
 * sharing a border neither overlap nor both claim a point on it.
 */
#include "engine/math/rect.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
  // Position and size, spanning 10 to 40 in x and 20 to 60 in y.
  const Rect rect{10, 20, 30, 40};
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {{10, 20}, true}, {{39.9f, 59.9f}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9f, 30}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(rect.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
  // A negative size spans the same area from the other corner.
  const Rect flipped{40, 60, -30, -40};
  // The min corner comes from 40 - 30 = 10 and 60 - 40 = 20.
  EXPECT_EQ(flipped.Min(), rect.Min());
  EXPECT_EQ(flipped.Max(), rect.Max());
  EXPECT_TRUE(flipped.Contains({10, 20}));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
  const Rect a = Rect::MinMaxRect(0, 0, 10, 10);
  EXPECT_TRUE(a.Overlaps(Rect::MinMaxRect(5, 5, 15, 15)));
  // The two share only the line x = 10, which has no area.
  EXPECT_FALSE(a.Overlaps(Rect::MinMaxRect(10, 0, 20, 10)));
  EXPECT_TRUE(a.Overlaps(Rect::MinMaxRect(2, 2, 3, 3)));
  EXPECT_EQ(a.Center(), Vector2(5, 5));
  EXPECT_EQ(a.NormalizedToPoint({0.5f, 1.0f}), Vector2(5, 10));
}

}  // namespace
}  // namespace Engine
