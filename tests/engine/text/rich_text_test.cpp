/*
 * Checks the parser that turns tagged UTF-8 text into visible text plus one styled entry per
 * character or sprite. The tests cover which tags are consumed and which stay as text, how styles
 * nest, how source indices are counted, how broken UTF-8 is read and which colour values are
 * accepted.
 */
#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

struct VisibleTextCase {
  const char* input;
  const char* visible;
};

// What a tag does not do, it shows: only well-formed, known, properly closed tags vanish.
TEST(RichTextParserTest, OnlyWellFormedClosedTagsAreRemoved) {
  // Rejected tags stay in the output character for character, closing tag included. When pairs
  // cross, as in "<b><i>x</b></i>", the i pair is consumed and the b pair stays as text. A sprite
  // tag needs no closing tag, but its index must be a number that is not negative.
  const VisibleTextCase cases[] = {
      {"<b>x</b>", "x"},
      {"<i>x</i>", "x"},
      {"<color=#FF0000>x</color>", "x"},
      {"<color=#FF000080>x</color>", "x"},
      {"<color=red>x</color>", "x"},
      {"<color=\"orange\">x</color>", "x"},
      {"<size=20>x</size>", "x"},
      {"<size=12.5>x</size>", "x"},
      {"a<sprite=2>b", "ab"},
      {"<b>x", "<b>x"},
      {"x</b>", "x</b>"},
      {"a < b > c", "a < b > c"},
      {"<<b>x</b>", "<x"},
      {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>"},
      {"<color=#FFF>x</color>", "<color=#FFF>x</color>"},
      {"<color=notacolour>x</color>", "<color=notacolour>x</color>"},
      {"<colour=red>x</colour>", "<colour=red>x</colour>"},
      {"<size=abc>x</size>", "<size=abc>x</size>"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<size=-3>x</size>", "<size=-3>x</size>"},
      {"<sprite=-1>", "<sprite=-1>"},
      {"<sprite=x>", "<sprite=x>"},
      {"<u>x</u>", "<u>x</u>"},
      {"<b><i>x</b></i>", "<b>x</b>"},
      {"<b>a<b>b</b></b>", "ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RichTextParser::Parse(c.input, true, Color::Black()).visibleText, c.visible) << c.input;
  }
}

TEST(RichTextParserTest, PlainModeKeepsEveryTag) {
  EXPECT_EQ(RichTextParser::Parse("<b>x</b><sprite=1>", false, Color::Black()).visibleText, "<b>x</b><sprite=1>");
}

TEST(RichTextParserTest, StylesFollowTheirTagsAndNest) {
  auto rich = RichTextParser::Parse("a<color=red>b<size=30><b>c</b></size>d</color><i>e</i>", true, Color::Black());
  ASSERT_EQ(rich.characters.size(), 5u);
  const auto& a = rich.characters[0];
  const auto& b = rich.characters[1];
  const auto& c = rich.characters[2];
  const auto& d = rich.characters[3];
  const auto& e = rich.characters[4];
  EXPECT_EQ(a.color, Color::Black());
  EXPECT_EQ(b.color, Color::Red());
  EXPECT_EQ(c.color, Color::Red());
  EXPECT_EQ(d.color, Color::Red());
  EXPECT_EQ(e.color, Color::Black());
  // Size 0 means that no size tag applies, so the caller's font size is used; that is also why
  // "<size=0>" cannot be a valid tag.
  EXPECT_EQ(b.size, 0.0f);
  EXPECT_EQ(c.size, 30.0f);
  // Closing the size tag returns to the state before it, while the colour opened outside it still
  // holds.
  EXPECT_EQ(d.size, 0.0f);
  EXPECT_TRUE(c.bold);
  EXPECT_FALSE(d.bold);
  EXPECT_TRUE(e.italic);
  EXPECT_FALSE(a.italic);
}

TEST(RichTextParserTest, SourceIndicesCountUtf16UnitsOfTheVisibleText) {
  // U+1F600 takes two UTF-16 units; the sprite stands between characters and takes none.
  auto rich = RichTextParser::Parse("\xC3\xA9<b>\xF0\x9F\x98\x80</b><sprite=4>z", true, Color::Black());
  ASSERT_EQ(rich.characters.size(), 4u);
  // The indices run: e-acute at 0, the emoji at 1 and 2, z at 3. The sprite takes no unit, so it
  // shares index 3 with the z that follows it.
  EXPECT_EQ(rich.characters[0].sourceIndex, 0);
  EXPECT_EQ(rich.characters[1].sourceIndex, 1);
  EXPECT_EQ(rich.characters[1].codePoint, U'\U0001F600');
  EXPECT_EQ(rich.characters[2].spriteIndex, 4);
  EXPECT_EQ(rich.characters[2].sourceIndex, 3);
  EXPECT_EQ(rich.characters[3].sourceIndex, 3);
}

TEST(RichTextParserTest, InvalidUtf8ReadsAsReplacementCharacters) {
  // 0xFF can never occur in UTF-8, and 0xC3 needs a continuation byte that z is not. Each bad byte
  // becomes one U+FFFD, and z is still read as itself.
  auto rich = RichTextParser::Parse("a\xFF\xC3z", true, Color::Black());
  ASSERT_EQ(rich.characters.size(), 4u);
  EXPECT_EQ(rich.characters[1].codePoint, U'\uFFFD');
  EXPECT_EQ(rich.characters[2].codePoint, U'\uFFFD');
  EXPECT_EQ(rich.characters[3].codePoint, U'z');
}

struct ColorCase {
  const char* value;
  std::optional<Color> expected;
};

TEST(RichTextParserTest, ColourValues) {
  // Hex digits may be in either case, and there must be six or eight of them. The last pair is
  // alpha: 80 is 128, so 128/255; with six digits alpha is 1.
  const ColorCase cases[] = {
      {"#FF0000", Color(1, 0, 0, 1)},
      {"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
      {"red", Color(1, 0, 0, 1)},
      {"white", Color(1, 1, 1, 1)},
      {"orange", Color(1, 165 / 255.0f, 0, 1)},
      {"#12345", std::nullopt},
      {"#1234567", std::nullopt},
      {"#GG0000", std::nullopt},
      {"", std::nullopt},
      {"rainbow", std::nullopt},
  };
  for (const auto& c : cases) {
    auto color = RichTextParser::ParseColor(c.value);
    ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.value;
    // Both sides are empty here, so there is nothing to dereference.
    if (!color) continue;
    EXPECT_NEAR(color->r, c.expected->r, 1e-5f) << c.value;
    EXPECT_NEAR(color->g, c.expected->g, 1e-5f) << c.value;
    EXPECT_NEAR(color->b, c.expected->b, 1e-5f) << c.value;
    EXPECT_NEAR(color->a, c.expected->a, 1e-5f) << c.value;
  }
}

}  // namespace
}  // namespace Engine
