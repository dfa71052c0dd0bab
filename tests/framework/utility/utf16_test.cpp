/*
 * Checks helpers that measure and cut UTF-8 text in UTF-16 units. One mixed string, with
 * characters of one, two and four bytes, shows where byte, character and unit counts differ.
 */
#include "framework/core/utility/utf16.h"

#include <gtest/gtest.h>

namespace Velmora::Utility {
namespace {

// "aé😀b": 1 + 1 + 2 + 1 units.
constexpr const char* kMixed = "a\xC3\xA9\xF0\x9F\x98\x80" "b";

TEST(Utf16Test, CountsUnitsAsTheRuntimeDid) {
  struct Case {
    const char* text;
    std::size_t length;
  };
  // A stray byte counts as one unit, and a cut-off three-byte sequence as one for each byte
  // present.
  const Case cases[] = {{"", 0}, {"abc", 3}, {kMixed, 5}, {"\xE2\x82\xAC", 1}, {"\xFF", 1}, {"\xE2\x82", 2}};
  for (const auto& c : cases) EXPECT_EQ(Utf16::Length(c.text), c.length) << c.text;
}

TEST(Utf16Test, CutsAndSearchesByUnits) {
  EXPECT_EQ(Utf16::Substring(kMixed, 2, 2), "\xF0\x9F\x98\x80");
  // A start past the end gives empty text and does not throw.
  EXPECT_EQ(Utf16::Substring(kMixed, 4), "b");
  EXPECT_EQ(Utf16::Substring(kMixed, 9), "");
  EXPECT_EQ(Utf16::Substring(kMixed, 3, 1), "\xEF\xBF\xBD");  // half a pair
  EXPECT_EQ(Utf16::IndexOf(kMixed, "b"), 4u);
  EXPECT_EQ(Utf16::IndexOf(kMixed, "z"), std::nullopt);
  EXPECT_EQ(Utf16::PadLeft("\xC3\xA9", 3, u'*'), "**\xC3\xA9");
  EXPECT_EQ(Utf16::PadRight("abcd", 2), "abcd");
}

TEST(Utf16Test, RoundTripsAndCombinesPairs) {
  EXPECT_EQ(Utf16::ToUtf8(Utf16::FromUtf8(kMixed)), kMixed);
  std::u16string units = Utf16::FromUtf8(kMixed);
  EXPECT_EQ(Utf16::CodePointAt(units, 2), U'\U0001F600');
  // Index 3 is the second half of the pair and 5 is the length, so neither starts a code point.
  EXPECT_EQ(Utf16::CodePointAt(units, 3), std::nullopt);
  EXPECT_EQ(Utf16::CodePointAt(units, 5), std::nullopt);
}

}  // namespace
}  // namespace Velmora::Utility
