/*
 * Checks Format's composite-format language by comparing its output with literal strings. A table
 * drives the numeric cases, and direct calls cover other argument kinds, brace escapes, indexes
 * and alignment. Malformed input has to throw FormatError instead of yielding partial text. The
 * tests share no state, so their order does not matter.
 */
#include "framework/core/utility/format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace Velmora::Utility {
namespace {

struct Case {
  const char* format;
  FormatArgument argument;
  const char* expected;
};

TEST(FormatTest, WritesNumbersWithTheInvariantCulture) {
  // Rounding works on the decimal digits, not the stored binary value: 2.675 is held as slightly
  // less than that, yet F2 gives 2.68. Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
  // A result that rounds to zero loses its sign, as -0.04 does under F1.
  const Case cases[] = {
      {"{0}", 42, "42"},
      {"{0}", -7, "-7"},
      {"{0:D}", 42, "42"},
      {"{0:D5}", -42, "-00042"},
      {"{0:F2}", 3.14159, "3.14"},
      {"{0:F2}", 2.675, "2.68"},
      {"{0:F0}", 2.5, "3"},
      {"{0:F0}", -2.5, "-3"},
      {"{0:F1}", -0.04, "0.0"},
      {"{0:F}", 7, "7.00"},
      {"{0:N0}", 1234567, "1,234,567"},
      {"{0:N}", 1234.5, "1,234.50"},
      {"{0:N2}", -999.999, "-1,000.00"},
      {"{0:N0}", 999, "999"},
      {"{0:X}", 255, "FF"},
      {"{0:x4}", 255, "00ff"},
      {"{0:X}", -1, "FFFFFFFF"},
      {"{0:X}", std::int64_t{-1}, "FFFFFFFFFFFFFFFF"},
      {"{0:P1}", 0.125, "12.5 %"},
      {"{0:E2}", 12345.0, "1.23E+004"},
      {"{0}", 0.1, "0.1"},
      {"{0}", 0.1f, "0.1"},
      {"{0}", 1.5, "1.5"},
      {"{0}", 1e15, "1E+15"},
      {"{0}", 123456789012345.0, "123456789012345"},
      {"{0}", 0.00001, "1E-05"},
      {"{0}", 0.0001, "0.0001"},
      {"{0}", 1e7f, "1E+07"},
      {"{0}", 100.0, "100"},
      {"{0:G3}", 3.14159, "3.14"},
      {"{0:R}", 0.30000000000000004, "0.30000000000000004"},
      {"{0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {"{0}", -std::numeric_limits<double>::infinity(), "-Infinity"},
      {"{0}", std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {"{0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {"{0:0.00}", 3.14159, "3.14"},
      {"{0:0.##}", 3.1, "3.1"},
      {"{0:00}", 7, "07"},
      {"{0:#,##0}", 1234567, "1,234,567"},
      {"{0:0%}", 0.256, "26%"},
      {"{0:#}", 0, ""},
      {"{0:0.0;(0.0)}", -2.25, "(2.3)"},
      {"x{0:'#'0}", 5, "x#5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Format(c.format, std::span<const FormatArgument>(&c.argument, 1)), c.expected) << c.format;
  }
}

TEST(FormatTest, WritesOtherValuesAsTheRuntimeDid) {
  EXPECT_EQ(Format("{0} {1}", true, false), "True False");
  EXPECT_EQ(Format("{0}", 'A'), "A");
  EXPECT_EQ(Format("{0}", nullptr), "");
  // A numeric specifier on text is ignored, not refused.
  EXPECT_EQ(Format("{0:D3}", "text"), "text");
  EXPECT_EQ(Format("[{0}]", std::string("abc")), "[abc]");
  enum class Gear { First = 1, Second = 2 };
  // Enums print their underlying number because the enumerator's name is not available at run
  // time.
  EXPECT_EQ(Format("{0}", Gear::Second), "2");
}

struct Named {
  std::string ToString() const { return "named"; }
};

TEST(FormatTest, OwnTypesPrintThroughTheirToString) { EXPECT_EQ(Format("<{0}>", Named{}), "<named>"); }

TEST(FormatTest, ReadsEscapesIndexesAndAlignment) {
  // The first two braces make a literal "{", then {0} is the item, and the last two make "}".
  EXPECT_EQ(Format("{{{0}}}", 1), "{1}");
  EXPECT_EQ(Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
  EXPECT_EQ(Format("[{0,5}]", 42), "[   42]");
  EXPECT_EQ(Format("[{0,-5}]", 42), "[42   ]");
  EXPECT_EQ(Format("[{0,6:F2}]", 1.5), "[  1.50]");
  EXPECT_EQ(Format("[{0 , 3}]", 1), "[  1]");
  // Padding counts UTF-16 units: "é" is one, the emoji two.
  EXPECT_EQ(Format("[{0,3}]", "\xC3\xA9"), "[  \xC3\xA9]");
  // Width 3 less two units leaves one space.
  EXPECT_EQ(Format("[{0,3}]", "\xF0\x9F\x98\x80"), "[ \xF0\x9F\x98\x80]");
  EXPECT_EQ(Format("no items"), "no items");
}

TEST(FormatTest, RefusesMalformedFormats) {
  // One argument is passed below, so {1} is malformed only because its index is out of range.
  const char* formats[] = {"{", "}", "{0", "{a}", "{1}", "{0,}", "{0:{}", "a } b", "{-1}", "{0,x}"};
  for (const char* format : formats) {
    EXPECT_THROW(Format(format, 1), FormatError) << format;
  }
  // D and X take integers only, so a double is refused even though the format itself parses.
  EXPECT_THROW(Format("{0:D}", 1.5), FormatError);
  EXPECT_THROW(Format("{0:X}", 1.5), FormatError);
  EXPECT_THROW(Format("{0:Q}", 1), FormatError);
}

}  // namespace
}  // namespace Velmora::Utility
