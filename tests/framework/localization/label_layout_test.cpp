/*
 * Checks how the label controller turns a key or a fixed text into what a label shows:
 * translation, parameters, letter case, font choice, wrapping, scale and right-to-left order. A
 * plain in-memory label records the text, font and scale it is handed, and the fixture starts the
 * framework before binding the controller to it. Expected sizes are computed here from the same
 * font's glyph advances, so they hold for whatever font is installed under the default name.
 * Setting a text lays it out at once, whereas a changed label or controller field takes effect
 * only with the next text or MarkDirty.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/text/font_library.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/utility/font_utility.h"
#include "framework/core/utility/utf16.h"
#include "framework/localization/i_localization_service.h"
#include "framework/localization/internal/i_localized_label.h"
#include "framework/localization/internal/localized_label_controller.h"
#include "tests/framework/localization/localized_startup_fixture.h"

namespace Velmora::Testing {
namespace {

using Engine::LogKind;
using Localization::Internal::LocalizedLabelController;
using WrapMode = LocalizedLabelController::WrapMode;
using Utility::TextCaseFormat;

// The tests lean on details of this node: the font named Narrow is declared unsupported for
// English, which forces a replacement, and Hebrew is marked right to left, which turns on visual
// ordering. The key greet exists in English and German, so its parameter can be followed through a
// language switch.
constexpr const char* kLocalizationNode = R"("localization":{
  "languages":[{"name":"English"},{"name":"German"},{"name":"Hebrew","rightToLeft":true}],
  "fontsConfiguration":[{"fontName":"Narrow","lineHeightOffset":0,"unsupportedLanguages":["English"]}],
  "languageTranslationsCollection":{
    "english":{"title":"Garage","greet":"Hello {0}","long":"alpha beta gamma delta epsilon zeta eta theta"},
    "german":{"title":"Werkstatt","greet":"Hallo {0}"},
    "hebrew":{"title":"שלום"}}})";

// The smallest widget the controller can lay out: it keeps what it is handed.
class TestLabel : public Localization::ILocalizedLabel {
 public:
  Engine::Event<ILocalizedLabel&>& FontChanged() override { return fontChanged; }
  float MaximumWidth() const override { return maximumWidth; }
  float MaximumHeight() const override { return maximumHeight; }
  float LineSpacing() const override { return lineSpacing; }
  int FontSize() const override { return fontSize; }
  bool Resize() const override { return resize; }
  bool IsActive() const override { return active; }
  bool SupportRichText() const override { return richText; }
  bool AlwaysApplyBiDi() const override { return alwaysApplyBiDi; }
  void SetAlwaysApplyBiDi(bool value) override { alwaysApplyBiDi = value; }
  std::optional<Engine::Font> Font() const override { return font; }
  // The font is stored before the event is raised, so a listener that reads Font() sees the new
  // one.
  void SetFont(const Engine::Font& value) override {
    font = value;
    fontChanged.Raise(*this);
  }
  Engine::SyntheticStyle FontStyle() const override { return {}; }
  const Engine::Object* Context() const override { return nullptr; }
  float FontPixelScale() const override { return pixelScale; }
  void ApplyScale(float value) override { scale = value; }
  void SetText(const std::string& value) override { text = value; }
  void Updated() override { ++updates; }

  // The shown lines, each split into its words.
  std::vector<std::vector<std::string>> Lines() const {
    // Splitting on whitespace drops the spacing: "a b\nc" becomes {{a, b}, {c}}. An empty line in
    // the middle gives an empty word list, and an empty text gives no lines at all.
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      lines.emplace_back();
      for (std::string word; words >> word;) lines.back().push_back(word);
    }
    return lines;
  }

  Engine::Event<ILocalizedLabel&> fontChanged;
  // Large enough that nothing has to shrink or wrap until a test narrows the room.
  float maximumWidth = 10000;
  float maximumHeight = 10000;
  float lineSpacing = 1;
  int fontSize = 20;
  bool resize = true;
  bool active = true;
  bool richText = false;
  bool alwaysApplyBiDi = false;
  std::optional<Engine::Font> font;
  float pixelScale = 1;
  // Not a value a layout would apply, so a scale that was never set stands out.
  float scale = -1;
  // Differs from the empty string, which is a valid result for a null text.
  std::string text = "<untouched>";
  int updates = 0;
};

// Goes through UTF-16 because that is what the decoding helper reads. A unit that cannot be
// decoded becomes a question mark.
std::u32string CodePoints(const std::string& text) {
  std::u16string units = Utility::Utf16::FromUtf8(text);
  std::u32string points;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t point = Utility::Utf16::CodePointAt(units, i).value_or(U'?');
    // Points above 0xFFFF take two units, so the second one is skipped; otherwise U+1F600 would be
    // counted twice.
    if (point > 0xFFFF) ++i;
    points.push_back(point);
  }
  return points;
}

// A framework run with the localization module, a label in the default font and its controller.
class LabelLayoutTest : public LocalizedStartupTest {
 protected:
  LabelLayoutTest() : LocalizedStartupTest(kLocalizationNode) {
    font_ = Engine::FontLibrary::Find(FontUtility::kDefaultFontName);
  }
  void SetUp() override {
    // The tests measure real glyphs. Skipping in SetUp keeps the test body from running, so later
    // dereferences of font_ have a value.
    if (!font_) GTEST_SKIP() << "no font installed under " << FontUtility::kDefaultFontName;
    label_.font = font_;
  }
  void StartFramework() {
    LocalizedStartupTest::StartFramework();
    // A fatal assertion in the base method returns only from that method, so the failure has to be
    // checked before going on.
    if (HasFatalFailure()) return;
    controller_.Initialize(label_);
  }
  // Advance of a text in the label's font, as the controller measures it: whole units per glyph.
  int Advance(const std::string& text) const {
    int total = 0;
    // Each glyph is rounded before summing: two advances of 10.4 give 20, not the 21 that rounding
    // the sum would give. Size 20 matches the label's default font size.
    for (char32_t point : CodePoints(text)) total += static_cast<int>(std::lround(font_->Glyph(point, 20)->advance));
    return total;
  }
  int LineWidth(const std::vector<std::string>& words) const {
    int width = 0;
    for (const auto& word : words) width += Advance(word);
    // There is one space fewer than there are words. The check for no words keeps size() - 1 from
    // wrapping around, as size() is unsigned.
    return width + Advance(" ") * static_cast<int>(words.empty() ? 0 : words.size() - 1);
  }
  float LineHeight() const { return font_->Metrics(20).lineHeight + 1; }

  std::optional<Engine::Font> font_;
  TestLabel label_;
  LocalizedLabelController controller_;
};

constexpr const char* kSentence = "alpha beta gamma delta epsilon zeta eta theta";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST_F(LabelLayoutTest, NothingIsLaidOutBeforeTheFrameworkRunsOrWhileTheLabelIsInactive) {
  // Binds the controller directly instead of through StartFramework, since this test needs it
  // bound before the framework runs.
  controller_.Initialize(label_);
  controller_.SetNonLocalizedText(std::string("fixed"));
  EXPECT_EQ(label_.text, "<untouched>");
  EXPECT_TRUE(controller_.IsDirty());

  Core::Initialize();
  label_.active = false;
  controller_.MarkDirty();
  // Zero covers two things: start-up alone laid nothing out, and neither did MarkDirty on an
  // inactive label.
  EXPECT_EQ(label_.updates, 0);

  // A plain field that notifies nobody, so the controller needs another MarkDirty to pick it up.
  label_.active = true;
  controller_.MarkDirty();
  EXPECT_EQ(label_.text, "fixed");
  EXPECT_EQ(label_.updates, 1);
  EXPECT_FALSE(controller_.IsDirty());
  EXPECT_TRUE(controller_.RegisteredInLocalizationService());
}

TEST_F(LabelLayoutTest, PreferredSizeIsTheUnscaledTextWithTheLabelsSpacingAndPixelScale) {
  StartFramework();
  label_.pixelScale = 2;
  label_.lineSpacing = 1.5f;
  controller_.SetNonLocalizedText(std::string("alpha beta\ngamma"));
  // The longest line decides the width, here "alpha beta" and not "gamma".
  EXPECT_FLOAT_EQ(controller_.PreferredWidth(), 2.0f * static_cast<float>(LineWidth({"alpha", "beta"})));
  // Pixel scale 2, two lines and spacing 1.5 multiply to six line heights.
  EXPECT_FLOAT_EQ(controller_.PreferredHeight(), 2.0f * LineHeight() * 2 * 1.5f);
  EXPECT_EQ(label_.text, "alpha beta\ngamma");
  EXPECT_FLOAT_EQ(label_.scale, 1);
}

TEST_F(LabelLayoutTest, TextsAreTranslatedFormattedAndFollowLanguageSwitches) {
  StartFramework();
  controller_.SetText(std::string("greet"), std::string("Ann"));
  EXPECT_EQ(label_.text, "Hello Ann");
  // No call reaches the controller from here; the switch alone makes it translate the key again,
  // with the parameter it has kept.
  Core::Localization()->SetActiveLanguage(std::string_view("German"));
  EXPECT_EQ(label_.text, "Hallo Ann");
  controller_.SetParameterValue(0, "Bob");
  EXPECT_EQ(label_.text, "Hallo Bob");
  EXPECT_EQ(controller_.parameters, (std::vector<std::string>{"Bob"}));
}

TEST_F(LabelLayoutTest, ParametersReplaceByPositionAndPadWithEmptyTexts) {
  StartFramework();
  controller_.SetNonLocalizedText(std::string("{0}|{1}|{2}|{3}"), std::vector<std::string>{"a", "b", "c"});
  // One value replaces position 0 and leaves the others: {a, b, c} becomes {x, b, c}.
  controller_.SetParameters(std::string("x"));
  EXPECT_EQ(controller_.parameters, (std::vector<std::string>{"x", "b", "c"}));
  // Index 5 grows the list from three entries to six, with empty texts at 3 and 4.
  controller_.SetParameterValue(5, "f");
  EXPECT_EQ(controller_.parameters, (std::vector<std::string>{"x", "b", "c", "", "", "f"}));
  // The fourth placeholder shows the empty padding at index 3, and "f" at index 5 has no
  // placeholder and is ignored.
  EXPECT_EQ(label_.text, "x|b|c|");
  EXPECT_THROW(controller_.SetParameterValue(-1, "no"), ArgumentException);
}

TEST_F(LabelLayoutTest, AMissingParameterShowsTheTextUnformattedAndLogs) {
  StartFramework();
  controller_.SetNonLocalizedText(std::string("{0} and {1}"), std::string("one"));
  // One value for two placeholders leaves the whole text raw instead of half filled. The logged
  // key is empty because this text did not come from a key.
  EXPECT_EQ(label_.text, "{0} and {1}");
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "Incorrect parameters count (1) in label using translated string key \"\"."));
}

TEST_F(LabelLayoutTest, NullKeysAndTextsAreLoggedAndShowAsEmpty) {
  StartFramework();
  controller_.SetNonLocalizedText(std::nullopt);
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, LocalizedLabelController::kNullText));
  EXPECT_EQ(label_.text, "");
  controller_.SetText(std::nullopt);
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, LocalizedLabelController::kNullKey));
  // A null key still switches the controller from fixed text to localized text.
  EXPECT_FALSE(controller_.useNonLocalizedTextInput);
  EXPECT_EQ(controller_.localizedStringKey, "");
}

TEST_F(LabelLayoutTest, CaseIsConvertedBeforeLayout) {
  struct Case {
    TextCaseFormat format;
    const char* expected;
  };
  const Case cases[] = {
      {TextCaseFormat::Raw, "hello WORLD. it IS"},
      {TextCaseFormat::UpperCase, "HELLO WORLD. IT IS"},
      {TextCaseFormat::LowerCase, "hello world. it is"},
      {TextCaseFormat::SentenceCase, "Hello world. It is"},
      {TextCaseFormat::TitleCase, "Hello World. It Is"},
  };
  StartFramework();
  for (const Case& c : cases) {
    // Set before the text, because the call below lays out immediately with the format in force.
    controller_.caseFormat = c.format;
    controller_.SetNonLocalizedText(std::string("hello WORLD. it IS"));
    EXPECT_EQ(label_.text, c.expected) << static_cast<int>(c.format);
  }
}

struct WrapCase {
  float widthShare;  // the label's maximum width as a share of the unwrapped text's width
  // Zero sets no limit to check against; a positive value caps the shown lines.
  int maxWrapLines;
};

class LabelWrapTest : public LabelLayoutTest, public ::testing::WithParamInterface<WrapCase> {};

// Whatever the room, words stay whole and in order, the scaled text fits, wrapping never shows more
// lines than allowed and never does worse than shrinking the single line.
TEST_P(LabelWrapTest, WrapsAtWordBoundariesAndFitsOnceScaled) {
  const WrapCase param = GetParam();
  StartFramework();
  const float fullWidth = static_cast<float>(LineWidth(Words(kSentence)));
  label_.maximumWidth = fullWidth * param.widthShare;
  // Room for four full-size lines, so too many lines would cost scale just as a long line does.
  label_.maximumHeight = LineHeight() * 4;
  controller_.maxWrapLines = param.maxWrapLines;
  controller_.wrapMode = WrapMode::Allowed;
  controller_.SetNonLocalizedText(std::string(kSentence));

  std::vector<std::string> shownWords;
  for (const auto& line : label_.Lines()) shownWords.insert(shownWords.end(), line.begin(), line.end());
  EXPECT_EQ(shownWords, Words(kSentence)) << label_.text;
  if (param.maxWrapLines > 0) {
    EXPECT_LE(label_.Lines().size(), static_cast<std::size_t>(param.maxWrapLines));
  }

  // The scale a single unwrapped line would need. For a share of 0.3 it is min(0.3, 4, 1) = 0.3,
  // and wrapping must not end up below that.
  const float unwrappedScale = std::min({label_.maximumWidth / fullWidth, label_.maximumHeight / LineHeight(), 1.0f});
  EXPECT_GE(label_.scale, unwrappedScale);
  EXPECT_LE(label_.scale, 1.0f);
  // Preferred sizes are unscaled, so the scale is applied before comparing; the small margin
  // absorbs float rounding.
  EXPECT_LE(controller_.PreferredWidth() * label_.scale, label_.maximumWidth + 0.01f);
  EXPECT_LE(controller_.PreferredHeight() * label_.scale, label_.maximumHeight + 0.01f);
  int widest = 0;
  // Measured again from the text the label was given, so the preferred size has to describe the
  // wrapped lines and not the original sentence.
  for (const auto& line : label_.Lines()) widest = std::max(widest, LineWidth(line));
  EXPECT_FLOAT_EQ(controller_.PreferredWidth(), static_cast<float>(widest));
  EXPECT_FLOAT_EQ(controller_.PreferredHeight(), LineHeight() * static_cast<float>(label_.Lines().size()));
  // A share of exactly 1 belongs here: a text as wide as the label fits and must neither wrap nor
  // shrink.
  if (param.widthShare >= 1) {
    EXPECT_EQ(label_.Lines().size(), 1u);
    EXPECT_FLOAT_EQ(label_.scale, 1);
  }
}

// At 0.1, four full-size lines hold at most 0.4 of the sentence's width, so wrapping alone cannot
// be enough and the text must also shrink. The last three cases limit the lines; with a limit of 1
// the result has to stay on a single line although wrapping is allowed.
INSTANTIATE_TEST_SUITE_P(Widths, LabelWrapTest,
                         ::testing::Values(WrapCase{1.5f, 0}, WrapCase{1.0f, 0}, WrapCase{0.7f, 0}, WrapCase{0.45f, 0},
                                           WrapCase{0.3f, 0}, WrapCase{0.1f, 0}, WrapCase{0.3f, 2}, WrapCase{0.3f, 1},
                                           WrapCase{0.45f, 3}));

TEST_F(LabelLayoutTest, WrappingShowsFewerCharactersPerLineAndAScaleAboveTheSingleLine) {
  StartFramework();
  const float fullWidth = static_cast<float>(LineWidth(Words(kSentence)));
  label_.maximumWidth = fullWidth * 0.4f;
  label_.maximumHeight = LineHeight() * 4;

  controller_.wrapMode = WrapMode::NotAllowed;
  controller_.SetNonLocalizedText(std::string(kSentence));
  EXPECT_EQ(label_.text, kSentence);
  // Only the width binds here: min(0.4, 4, 1) = 0.4.
  EXPECT_FLOAT_EQ(label_.scale, 0.4f);
  const float shrunk = label_.scale;

  controller_.wrapMode = WrapMode::Allowed;
  // Assigning the mode does not lay out by itself; the text is unchanged, so MarkDirty has to ask
  // for it.
  controller_.MarkDirty();
  EXPECT_GT(label_.Lines().size(), 1u);
  EXPECT_GT(label_.scale, shrunk);
  for (const auto& line : label_.Lines()) EXPECT_LT(LineWidth(line), fullWidth);
}

TEST_F(LabelLayoutTest, ALabelThatMayNotResizeKeepsItsTextWhole) {
  StartFramework();
  // Without permission to resize, neither the width of 10 nor the allowed wrapping has an effect:
  // the text is neither broken nor scaled.
  label_.resize = false;
  label_.maximumWidth = 10;
  controller_.wrapMode = WrapMode::Allowed;
  controller_.SetNonLocalizedText(std::string(kSentence));
  EXPECT_EQ(label_.text, kSentence);
  EXPECT_FLOAT_EQ(label_.scale, 1);
  EXPECT_FLOAT_EQ(controller_.PreferredWidth(), static_cast<float>(LineWidth(Words(kSentence))));
}

TEST_F(LabelLayoutTest, RichTextTagsAreShownButNotMeasured) {
  StartFramework();
  label_.richText = true;
  controller_.SetNonLocalizedText(std::string("<b>alpha</b> <color=#ff0000>beta</color> <size=12>x</size>"));
  EXPECT_EQ(label_.text, "<b>alpha</b> <color=#ff0000>beta</color> <size=12>x</size>");
  EXPECT_FLOAT_EQ(controller_.PreferredWidth(), static_cast<float>(LineWidth({"alpha", "beta", "x"})));
  // Quoted, numeric and unknown tag names are all removed, but "<3 e>" is kept as ordinary text.
  EXPECT_EQ(LocalizedLabelController::StripRichTextTags("a<i>b</i><color=\"#fff\">c</color><x=1.5>d<3 e>"), "abcd<3 e>");
}

TEST_F(LabelLayoutTest, IdeographicPunctuationEndsAWordAndKeepsIt) {
  StartFramework();
  const std::string sentence = "你好，世界。再见";
  controller_.SetNonLocalizedText(sentence);
  // The punctuation asks for no space, so the unwrapped text comes back as it was written.
  EXPECT_EQ(label_.text, sentence);

  // The check above needs no measuring, so it runs in any case; the widths from here on need a
  // face with these glyphs.
  if (Engine::FontLibrary::FallbackChain().empty()) GTEST_SKIP() << "no face draws ideographs";
  // A third of the width and three times the height leave room for one word per line. Each break
  // falls after the punctuation mark, so no line starts with one.
  label_.maximumWidth = controller_.PreferredWidth() / 3;
  label_.maximumHeight = controller_.PreferredHeight() * 3;
  controller_.wrapMode = WrapMode::Allowed;
  controller_.MarkDirty();
  EXPECT_EQ(label_.text, "你好，\n世界。\n再见");
}

TEST_F(LabelLayoutTest, RightToLeftTextIsHandedOverInVisualOrder) {
  StartFramework();
  Core::Localization()->SetActiveLanguage(std::string_view("Hebrew"));
  const std::string logical = "אבג דהו זחט";
  label_.maximumWidth = 10000;
  controller_.SetNonLocalizedText(logical);

  // Drops U+200F and U+200E, the invisible direction marks, which would upset a comparison letter
  // by letter.
  auto letters = [](const std::string& text) {
    std::u32string points;
    for (char32_t point : CodePoints(text))
      if (point != 0x200F && point != 0x200E) points.push_back(point);
    return points;
  };
  std::u32string expected = letters(logical);
  // The text is purely right to left, so its visual order is the plain reverse, spaces included.
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(letters(label_.text), expected);

  // Wrapped, every line is reversed on its own and the lines keep their order.
  controller_.wrapMode = WrapMode::Allowed;
  // Slightly less than two words need, so they cannot share a line at full size, while the height
  // leaves lines free to be added.
  label_.maximumWidth = static_cast<float>(LineWidth({"אבג", "דהו"})) * 0.9f;
  label_.maximumHeight = 10000;
  controller_.MarkDirty();
  std::vector<std::u32string> lines;
  std::u32string current;
  for (char32_t point : letters(label_.text)) {
    if (point == U'\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current.push_back(point);
    }
  }
  // The last line ends without a newline, so the loop has not stored it.
  lines.push_back(current);
  // With a single line the comparison below would pass without testing any wrapping, so the test
  // stops here.
  ASSERT_GT(lines.size(), 1u) << label_.text;
  std::u32string joined;
  // Each line is copied and turned back, then joined with the space its break replaced. The
  // logical text comes out only if every line was reversed separately and the first words stayed
  // on top.
  for (auto line : lines) {
    std::reverse(line.begin(), line.end());
    if (!joined.empty()) joined += U' ';
    joined += line;
  }
  EXPECT_EQ(joined, letters(logical));
}

TEST_F(LabelLayoutTest, AFontThatCannotDrawTheLanguageIsReplacedByTheDefault) {
  // Loaded under the name Narrow so that it matches the entry in the localization node that
  // excludes English.
  auto narrow = Engine::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "Narrow");
  if (!narrow || !FontUtility::DefaultFont()) GTEST_SKIP() << "fonts missing";
  // Must be in place before StartFramework binds the controller, as InitialFont is expected to
  // return this font after the replacement.
  label_.font = narrow;
  StartFramework();
  controller_.SetText(std::string("title"));
  EXPECT_EQ(label_.text, "Garage");
  EXPECT_TRUE(label_.font == *FontUtility::DefaultFont());
  EXPECT_TRUE(controller_.UsingReplacementFont());
  EXPECT_TRUE(*controller_.InitialFont() == *narrow);

  // Fixed texts keep the label's own font when it draws them.
  controller_.SetNonLocalizedText(std::string("fixed"));
  EXPECT_TRUE(label_.font == *narrow);
  EXPECT_FALSE(controller_.UsingReplacementFont());
}

TEST_F(LabelLayoutTest, DeinitializeStopsFollowingTheLanguage) {
  StartFramework();
  controller_.SetText(std::string("title"));
  // Deinitializing leaves the shown text alone, so the English word has to survive the language
  // switch that follows.
  controller_.Deinitialize();
  EXPECT_FALSE(controller_.RegisteredInLocalizationService());
  Core::Localization()->SetActiveLanguage(std::string_view("German"));
  EXPECT_EQ(label_.text, "Garage");
}

}  // namespace
}  // namespace Velmora::Testing
