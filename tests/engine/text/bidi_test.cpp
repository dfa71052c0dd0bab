#include "engine/text/bidi.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct VisualCase {
  const char* name;
  const char* logical;
  const char* visual;
};

TEST(BidiTest, VisualOrderReversesRightToLeftRunsOnly) {
  const VisualCase cases[] = {
      {"Latin is unchanged", "abc def", "abc def"},
      {"Hebrew word reversed", "\u05D0\u05D1\u05D2", "\u05D2\u05D1\u05D0"},
      // In a left-to-right paragraph the Hebrew run is reversed in place.
      {"embedded run", "ab \u05D0\u05D1 cd", "ab \u05D1\u05D0 cd"},
      // In a right-to-left paragraph the Latin run keeps its order but moves to the left.
      {"Latin inside Hebrew", "\u05D0\u05D1 cd", "cd \u05D1\u05D0"},
      {"brackets are mirrored", "\u05D0(\u05D1)", "(\u05D1)\u05D0"},
      {"lines are reordered each on their own", "\u05D0\u05D1\nab", "\u05D1\u05D0\nab"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Bidi::VisualOrder(c.logical), c.visual) << c.name;
}

TEST(BidiTest, RightToLeftClasses) {
  EXPECT_TRUE(Bidi::IsRightToLeft(U'\u05D0'));   // Hebrew: R
  EXPECT_TRUE(Bidi::IsRightToLeft(U'\u0645'));   // Arabic: AL
  EXPECT_FALSE(Bidi::IsRightToLeft(U'a'));
  EXPECT_FALSE(Bidi::IsRightToLeft(U'\u0661'));  // Arabic-Indic digit: AN, not R or AL
  EXPECT_TRUE(Bidi::IsAnyCharacterRightToLeft("abc \u0645"));
  EXPECT_FALSE(Bidi::IsAnyCharacterRightToLeft("abc \xFF"));
}

}  // namespace
}  // namespace Engine
