/*
 * Checks LayoutText from tagged input to placed characters: parsing, font choice, shaping, line
 * breaking, alignment, truncation and best fit. Each test adjusts the fixture's settings, lays out
 * a short string and reads positions from the result. The rectangle is centred on the origin with
 * y pointing up, so its right edge is at half its width and later lines have smaller y. Expected
 * widths and heights are measured with the same fonts, through Width and FontLibrary, so no pixel
 * sizes are written down.
 */
#include "engine/text/text_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/text/font_library.h"

namespace Engine {
namespace {

// Wide enough that the short strings laid out in it wrap only at their own line breaks.
constexpr Vector2 kWide{1000, 200};

// Encodes one code point as UTF-8, six payload bits per continuation byte. U+4E2D takes the
// three-byte branch and gives E4 B8 AD.
std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The text of each line as laid out, without its trailing spaces and line break.
std::vector<std::string> Lines(const TextLayoutResult& result) {
  // Sized from lineCount, so a line without characters still appears: "ab\n\ncd" gives "ab", ""
  // and "cd".
  std::vector<std::string> lines(static_cast<size_t>(result.lineCount));
  for (const auto& c : result.characters) {
    if (c.codePoint == U'\n') continue;
    // Characters are appended in the order the result stores them, and a sprite shows up as "#"
    // because it has no text of its own.
    lines[static_cast<size_t>(c.line)] += c.isSprite ? std::string("#") : Utf8(c.codePoint);
  }
  for (auto& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

// Finds a character by its UTF-16 index in the visible text. A sprite shares its index with the
// character after it, so the flag tells the two apart. The reference points into result, which has
// to outlive it.
const LaidOutCharacter& At(const TextLayoutResult& result, int sourceIndex, bool sprite = false) {
  for (const auto& c : result.characters) {
    if (c.sourceIndex == sourceIndex && c.isSprite == sprite) return c;
  }
  // ADD_FAILURE records the failure but does not leave the function, so some element must still be
  // returned; the result must not be empty.
  ADD_FAILURE() << "no character at " << sourceIndex;
  return result.characters.front();
}

// Measures text on a single line. The default size matches the fixture's 20, so the value can be
// used directly as a wrapping width.
float Width(std::string_view text, float size = 20) {
  TextSettings settings;
  settings.fontSize = size;
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  return LayoutText(text, settings, kWide).preferredSize.x;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests may dereference the
    // default font.
    ASSERT_TRUE(FontLibrary::Default().has_value()) << "install fonts-liberation2";
    settings_.fontSize = 20;
  }
  TextSettings settings_;
};

TEST_F(TextLayoutTest, ASpriteTakesItsPlaceInTheLine) {
  // The sprite has its own entry between b and c, giving five characters for four visible letters.
  auto result = LayoutText("ab<sprite=2>cd", settings_, kWide);
  EXPECT_EQ(result.visibleText, "abcd");
  ASSERT_EQ(result.lineCount, 1);
  ASSERT_EQ(result.characters.size(), 5u);
  const auto& b = result.characters[1];
  const auto& sprite = result.characters[2];
  const auto& c = result.characters[3];
  ASSERT_TRUE(sprite.isSprite);
  EXPECT_EQ(sprite.spriteIndex, 2);
  EXPECT_TRUE(sprite.visible);
  EXPECT_EQ(sprite.line, 0);
  // A square, one line high, between its neighbours, pushing what follows along by its width.
  EXPECT_FLOAT_EQ(sprite.quad.width, sprite.quad.height);
  auto font = FontLibrary::Default();
  EXPECT_NEAR(sprite.quad.width, font->Metrics(20).lineHeight, 0.01f);
  // Glyph ink may reach slightly past its advance, hence the half-pixel allowance on both sides.
  EXPECT_GE(sprite.quad.x, b.quad.XMax() - 0.5f);
  EXPECT_GE(c.quad.x, sprite.quad.XMax() - 0.5f);
  // Without the sprite, c is at index 2 rather than 3; the distance between its two positions is
  // the sprite's advance.
  float withoutSprite = LayoutText("abcd", settings_, kWide).characters[2].quad.x;
  EXPECT_NEAR(c.quad.x - withoutSprite, sprite.quad.width, 0.01f);
  // It sits on the line: its bottom at the descender, like the text's own line box.
  EXPECT_LT(sprite.quad.y, c.quad.y);

  settings_.spriteScale = 2;
  auto doubled = LayoutText("ab<sprite=2>cd", settings_, kWide);
  EXPECT_NEAR(doubled.characters[2].quad.width, 2 * sprite.quad.width, 0.01f);
}

TEST_F(TextLayoutTest, ColourTagsColourExactlyTheirCharacters) {
  settings_.color = Color::Blue();
  auto result = LayoutText("ab<color=#FF000080>cd</color>e<color=green>f</color>", settings_, kWide);
  ASSERT_EQ(result.visibleText, "abcdef");
  // Two reasons for 128/255 here: 80 in hex is the alpha of the first tag, and the name green
  // stands for half-strength green, not full.
  const Color expected[] = {Color::Blue(), Color::Blue(), Color(1, 0, 0, 128 / 255.0f), Color(1, 0, 0, 128 / 255.0f),
                            Color::Blue(), Color(0, 128 / 255.0f, 0, 1)};
  ASSERT_EQ(result.characters.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    // A flat colour must be the same at each corner of the quad.
    for (const Color& vertex : result.characters[i].colors) {
      EXPECT_NEAR(vertex.r, expected[i].r, 1e-5f) << i;
      EXPECT_NEAR(vertex.g, expected[i].g, 1e-5f) << i;
      EXPECT_NEAR(vertex.b, expected[i].b, 1e-5f) << i;
      EXPECT_NEAR(vertex.a, expected[i].a, 1e-5f) << i;
    }
  }
}

TEST_F(TextLayoutTest, SizeTagsChangeTheHeightOfTheirCharacters) {
  auto result = LayoutText("x<size=40>x</size>x", settings_, kWide);
  ASSERT_EQ(result.characters.size(), 3u);
  const auto& small = result.characters[0];
  const auto& big = result.characters[1];
  // The ratio is loose because glyph bitmaps have whole-pixel heights.
  EXPECT_NEAR(big.quad.height / small.quad.height, 2.0f, 0.15f);
  EXPECT_EQ(result.characters[2].quad.height, small.quad.height);
  EXPECT_EQ(big.fontSize, 40.0f);
  // One baseline: the letters stand on the same line.
  EXPECT_NEAR(big.quad.y, small.quad.y, 1.0f);
  // The big letter makes the line taller than a line of small ones.
  EXPECT_GT(result.preferredSize.y, LayoutText("xxx", settings_, kWide).preferredSize.y * 1.5f);
}

struct WrapCase {
  const char* name;
  // A plain function pointer, which captureless lambdas convert to; the width is measured when the
  // case runs.
  float (*width)();
  std::vector<std::string> lines;
};

TEST_F(TextLayoutTest, WrappingBreaksAtTheLastSpaceThatFits) {
  // In the last case "aaa" is cut after two letters, and the leftover "a" stays alone because
  // "bbb" after it does not fit. The exact-width case guards the comparison: a line as wide as the
  // rectangle must not wrap, even with float rounding.
  const WrapCase cases[] = {
      {"everything fits", [] { return Width("aaa bbb ddd") + 1; }, {"aaa bbb ddd"}},
      {"exactly fits", [] { return Width("aaa bbb ddd"); }, {"aaa bbb ddd"}},
      {"trailing space may hang", [] { return Width("aaa bbb") + 1; }, {"aaa bbb", "ddd"}},
      {"last word short by a pixel", [] { return Width("aaa bbb ddd") - 1; }, {"aaa bbb", "ddd"}},
      {"two words short by a pixel", [] { return Width("aaa bbb") - 1; }, {"aaa", "bbb", "ddd"}},
      {"a word longer than the line is cut", [] { return Width("aa") + 1; }, {"aa", "a", "bb", "b", "dd", "d"}},
  };
  for (const auto& c : cases) {
    auto result = LayoutText("aaa bbb ddd", settings_, {c.width(), 500});
    EXPECT_EQ(Lines(result), c.lines) << c.name;
  }
}

TEST_F(TextLayoutTest, LineBreaksAndWrapsStartNewLinesBelow) {
  auto result = LayoutText("ab\n\ncd", settings_, kWide);
  EXPECT_EQ(Lines(result), (std::vector<std::string>{"ab", "", "cd"}));
  const auto& a = At(result, 0);
  // Line breaks count in the source index: a is 0, the breaks are 2 and 3, c is 4.
  const auto& c = At(result, 4);
  float lineHeight = FontLibrary::Default()->Metrics(20).lineHeight;
  // c is two lines below a, and y points up, so a has the larger value.
  EXPECT_NEAR(a.quad.y - c.quad.y, 2 * lineHeight, 0.01f);
  EXPECT_NEAR(a.quad.x, c.quad.x, 0.5f);

  settings_.lineSpacing = 2;
  auto spaced = LayoutText("ab\n\ncd", settings_, kWide);
  // Two lines down at spacing 2 makes four line heights.
  EXPECT_NEAR(At(spaced, 0).quad.y - At(spaced, 4).quad.y, 4 * lineHeight, 0.01f);
}

TEST_F(TextLayoutTest, CjkWrapsBetweenAnyCharactersButKeepsClosingPunctuation) {
  settings_.fontSize = 20;
  // Room for three ideographs and a little slack, but not for a fourth. A comma after the third
  // therefore cannot stay on the line, and since it may not start the next one, the break moves
  // one character earlier.
  float three = Width("\u4E2D\u6587\u5B57") + 0.5f;
  auto result = LayoutText("\u4E2D\u6587\u5B57\u7B26\u6D4B\u8BD5", settings_, {three, 500});
  EXPECT_EQ(Lines(result), (std::vector<std::string>{"\u4E2D\u6587\u5B57", "\u7B26\u6D4B\u8BD5"}));
  // A full-width comma does not start a line: it goes down with the character before it.
  auto comma = LayoutText("\u4E2D\u6587\u5B57\uFF0C\u6D4B", settings_, {three, 500});
  EXPECT_EQ(Lines(comma), (std::vector<std::string>{"\u4E2D\u6587", "\u5B57\uFF0C\u6D4B"}));
}

TEST_F(TextLayoutTest, OverflowKeepsOneLine) {
  settings_.horizontalOverflow = HorizontalWrapMode::Overflow;
  // The rectangle holds only the first word, so this text would wrap in the other mode.
  auto result = LayoutText("aaa bbb ccc", settings_, {Width("aaa") , 500});
  EXPECT_EQ(Lines(result), (std::vector<std::string>{"aaa bbb ccc"}));
}

struct AnchorCase {
  TextAnchor anchor;
  float horizontal;  // 0 left, 0.5 centre, 1 right: the share of the free width left of the line
  float vertical;    // 0 top, 0.5 middle, 1 bottom: the share of the free height above the text
};

TEST_F(TextLayoutTest, AlignmentShiftsLinesWithinTheRectangle) {
  const AnchorCase cases[] = {
      {TextAnchor::UpperLeft, 0, 0},     {TextAnchor::UpperCenter, 0.5f, 0}, {TextAnchor::UpperRight, 1, 0},
      {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
      {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::LowerCenter, 0.5f, 1}, {TextAnchor::LowerRight, 1, 1},
  };
  const Vector2 rect{300, 120};
  // Laid out before the loop changes the alignment; the UpperLeft case expects no shift from it,
  // so the default has to be the upper left.
  auto reference = LayoutText("Abc", settings_, rect);
  // The space left around the text. MiddleCenter moves the text right by half of free.x and down
  // by half of free.y.
  Vector2 free = rect - reference.preferredSize;
  for (const auto& c : cases) {
    settings_.alignment = c.anchor;
    auto result = LayoutText("Abc", settings_, rect);
    const auto& first = result.characters.front();
    const auto& base = reference.characters.front();
    EXPECT_NEAR(first.quad.x - base.quad.x, c.horizontal * free.x, 0.01f) << static_cast<int>(c.anchor);
    // The operands are swapped compared with x, because moving down lowers y.
    EXPECT_NEAR(base.quad.y - first.quad.y, c.vertical * free.y, 0.01f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, EveryLineIsAlignedOnItsOwn) {
  settings_.alignment = TextAnchor::UpperRight;
  auto result = LayoutText("a\nabcdef", settings_, {300, 120});
  const auto& shortLine = At(result, 0);
  // Index 7 is the f that ends the second line: a is 0, the break is 1, and the second line starts
  // at 2.
  const auto& longLine = At(result, 7);
  // Right alignment works on the pen position after the last character, not on its ink, so origin
  // plus advance is compared. The right edge is 300 / 2 = 150.
  EXPECT_NEAR(shortLine.origin.x + shortLine.advance, 150, 0.01f);
  EXPECT_NEAR(longLine.origin.x + longLine.advance, 150, 0.01f);
  EXPECT_LT(longLine.origin.y, shortLine.origin.y);
}

TEST_F(TextLayoutTest, TruncationHidesLinesBelowTheRectangle) {
  float lineHeight = FontLibrary::Default()->Metrics(20).lineHeight;
  auto result = LayoutText("one\ntwo\nthree", settings_, {300, lineHeight * 2.5f});
  ASSERT_EQ(result.lineCount, 3);
  for (const auto& c : result.characters) {
    if (c.codePoint == U'\n') continue;
    EXPECT_EQ(c.visible, c.line < 2) << static_cast<char>(c.codePoint);
  }
  settings_.verticalOverflow = VerticalWrapMode::Overflow;
  auto overflow = LayoutText("one\ntwo\nthree", settings_, {300, lineHeight * 2.5f});
  // With vertical overflow the rectangle's height no longer hides anything; line breaks are exempt
  // because they draw nothing.
  EXPECT_TRUE(std::all_of(overflow.characters.begin(), overflow.characters.end(),
                          [](const auto& c) { return c.visible || c.codePoint == U'\n'; }));
}

TEST_F(TextLayoutTest, PreferredSizeIsTheUnwrappedText) {
  float lineHeight = FontLibrary::Default()->Metrics(20).lineHeight;
  // A tiny rectangle forces many wraps, yet the preferred size must come out as if there were only
  // the text's own two lines.
  auto narrow = LayoutText("aaa bbb\ncc", settings_, {10, 10});
  // The widest of the text's own lines decides: "aaa bbb", not "cc".
  EXPECT_NEAR(narrow.preferredSize.x, Width("aaa bbb"), 0.01f);
  EXPECT_GT(narrow.preferredSize.y, lineHeight);
  EXPECT_LT(narrow.preferredSize.y, 2 * lineHeight + 0.01f);
  EXPECT_GT(narrow.lineCount, 2);
}

struct BestFitCase {
  const char* text;
  Vector2 rect;
};

// Nothing cut off at the bottom, and no line crossing the right edge.
bool FitsAt(const char* text, TextSettings settings, Vector2 rect, float size) {
  settings.bestFit = false;
  settings.fontSize = size;
  auto result = LayoutText(text, settings, rect);
  for (const auto& c : result.characters) {
    // Spaces may hang past the right edge and line breaks are not drawn, so neither says anything
    // about the fit.
    if (c.codePoint == U'\n' || c.codePoint == U' ') continue;
    // The second test compares the pen position with half the width, because the rectangle is
    // centred; 0.02 absorbs float error.
    if (!c.visible || c.origin.x + c.advance > rect.x / 2 + 0.02f) return false;
  }
  return true;
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  const BestFitCase cases[] = {
      {"Pull harder to win the duel", {200, 60}},
      {"Pull harder to win the duel", {120, 200}},
      {"Short", {400, 30}},
      {"Words\nover\nfour lines", {300, 90}},
  };
  settings_.bestFit = true;
  settings_.bestFitMinSize = 8;
  settings_.bestFitMaxSize = 60;
  for (const auto& c : cases) {
    auto result = LayoutText(c.text, settings_, c.rect);
    float size = result.fontSizeUsed;
    EXPECT_GE(size, 8.0f) << c.text;
    // Staying below the maximum proves that the case really had to shrink.
    EXPECT_LT(size, 60.0f) << c.text;
    EXPECT_TRUE(FitsAt(c.text, settings_, c.rect, size)) << c.text << " at " << size;
    // Together with the check above, this brackets the answer: the chosen size fits and one unit
    // more does not.
    EXPECT_FALSE(FitsAt(c.text, settings_, c.rect, size + 1)) << c.text << " at " << size + 1;
    EXPECT_TRUE(std::all_of(result.characters.begin(), result.characters.end(),
                            [](const auto& ch) { return ch.visible || ch.codePoint == U' ' || ch.codePoint == U'\n'; }))
        << c.text;
  }
  // Nothing to shrink for: the largest size is used.
  EXPECT_EQ(LayoutText("a", settings_, {1000, 1000}).fontSizeUsed, 60.0f);
}

struct ScriptCase {
  const char* name;
  const char* text;
};

TEST_F(TextLayoutTest, FallbackFontsDrawEveryShippedScript) {
  const ScriptCase cases[] = {
      {"Russian", "\u041F\u0440\u0438\u0432\u0435\u0442 \u043C\u0438\u0440"},
      {"Greek", "\u0393\u03B5\u03B9\u03AC \u03C3\u03BF\u03C5"},
      {"Hebrew", "\u05E9\u05DC\u05D5\u05DD"},
      {"Arabic", "\u0645\u0631\u062D\u0628\u0627 \u0628\u0643"},
      {"Japanese", "\u3053\u3093\u306B\u3061\u306F\u4E16\u754C"},
      {"Chinese", "\u4F60\u597D\u4E16\u754C"},
  };
  for (const auto& c : cases) {
    auto result = LayoutText(c.text, settings_, kWide);
    ASSERT_FALSE(result.characters.empty()) << c.name;
    for (const auto& ch : result.characters) {
      if (ch.codePoint == U' ') continue;
      // Glyph 0 is by convention the missing-glyph box, so any other index means that a font could
      // draw the character.
      EXPECT_NE(ch.glyphIndex, 0u) << c.name << " U+" << std::hex << static_cast<unsigned>(ch.codePoint);
      EXPECT_TRUE(ch.visible) << c.name;
      // Fatal, because the index is used to look up the font on the next line.
      ASSERT_GE(ch.fontIndex, 0) << c.name;
      EXPECT_TRUE(result.fonts[static_cast<size_t>(ch.fontIndex)].HasGlyph(ch.codePoint)) << c.name;
    }
  }
}

TEST_F(TextLayoutTest, RightToLeftRunsAreShownInVisualOrder) {
  // Logical order: alef-lam-meem... The first letter read stands rightmost.
  auto result = LayoutText("abc \u0645\u0631\u062D\u0628\u0627 xyz", settings_, kWide);
  // The Arabic word takes indices 4 to 8 between two spaces, and x follows at 10. On screen the
  // order from the left is a, index 8, index 4, x.
  const auto& a = At(result, 0);
  const auto& firstArabic = At(result, 4);
  const auto& lastArabic = At(result, 8);
  const auto& x = At(result, 10);
  EXPECT_GT(firstArabic.quad.x, lastArabic.quad.x);
  EXPECT_GT(lastArabic.quad.x, a.quad.x);
  EXPECT_GT(x.quad.x, firstArabic.quad.x);
}

TEST_F(TextLayoutTest, BoldAndItalicUseStyledFacesOrSynthesiseThem) {
  auto result = LayoutText("m<b>m</b><i>m</i><b>\u4E2D</b>", settings_, kWide);
  ASSERT_EQ(result.characters.size(), 4u);
  const auto& regular = result.characters[0];
  const auto& bold = result.characters[1];
  const auto& italic = result.characters[2];
  const auto& cjkBold = result.characters[3];
  EXPECT_FALSE(regular.bold);
  EXPECT_TRUE(bold.bold);
  EXPECT_TRUE(italic.italic);
  EXPECT_TRUE(result.fonts[static_cast<size_t>(bold.fontIndex)].IsBold());
  // A real bold face was found, so emboldening it again in the rasteriser would make it too heavy.
  EXPECT_FALSE(bold.synthetic.bold);
  EXPECT_TRUE(result.fonts[static_cast<size_t>(italic.fontIndex)].IsItalic());
  // The advance has to come from the bold face, not from the regular one.
  EXPECT_GT(bold.advance, regular.advance);
  // The CJK fallback has no bold face: the rasteriser is told to embolden it.
  EXPECT_TRUE(cjkBold.bold);
  EXPECT_TRUE(cjkBold.synthetic.bold);
}

TEST_F(TextLayoutTest, MalformedTagsPrintLiterally) {
  // The b tag is never closed and "#12" is no valid colour, so both remain as text and neither
  // styles anything.
  auto result = LayoutText("<b>open <color=#12>x</color>", settings_, kWide);
  EXPECT_EQ(result.visibleText, "<b>open <color=#12>x</color>");
  EXPECT_EQ(Lines(result), (std::vector<std::string>{"<b>open <color=#12>x</color>"}));
  EXPECT_TRUE(std::none_of(result.characters.begin(), result.characters.end(), [](const auto& c) { return c.bold; }));
}

TEST_F(TextLayoutTest, AnUnknownFontFallsBackToTheDefaultWithOneWarning) {
  Console::SetEcho(false);
  int warnings = 0;
  // Kept in a variable because Remove needs the same delegate that Add received. It captures a
  // local by reference, so it must be removed before the test returns.
  auto listener = Delegate<void(const std::string&, const std::string&, LogKind)>(
      [&](const std::string& message, const std::string&, LogKind kind) {
        // Counts only warnings that name this font, so other messages cannot disturb the result.
        if (kind == LogKind::Warning && message.find("NoSuchFace.ttf") != std::string::npos) ++warnings;
      });
  Console::LogMessageReceived().Add(listener);
  settings_.fontName = "NoSuchFace.ttf";
  auto first = LayoutText("Abc", settings_, kWide);
  // The second layout asks for the same missing font and must stay silent, which keeps the count
  // at one.
  auto second = LayoutText("Abc", settings_, kWide);
  Console::LogMessageReceived().Remove(listener);
  Console::SetEcho(true);

  EXPECT_EQ(warnings, 1);
  ASSERT_FALSE(first.fonts.empty());
  EXPECT_EQ(first.fonts[0], *FontLibrary::Default());
  // The fallback must measure the same as a layout that names no font. The size is set to 20 to
  // match the fixture.
  EXPECT_EQ(second.preferredSize, LayoutText("Abc", TextSettings{.fontSize = 20}, kWide).preferredSize);
}

// Empty input must give an empty result of zero width, not a failure.
TEST_F(TextLayoutTest, EmptyTextHasNoCharacters) {
  auto result = LayoutText("", settings_, kWide);
  EXPECT_TRUE(result.characters.empty());
  EXPECT_EQ(result.preferredSize.x, 0.0f);
}

}  // namespace
}  // namespace Engine
