/*
 * Checks three things the service needs for showing text: conversion of right-to-left text into
 * visual order, the test of whether a font can draw a language, and the reading of the device
 * language. Start loads the bidirectional tables from the fixture's resources folder, so a test
 * writes them beforehand or runs without them. Converted text is compared as code points, from
 * left to right as drawn. The shipped configuration then goes through the same service, to find
 * missing translations and characters without a glyph.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/text/font_library.h"
#include "framework/core/utility/font_utility.h"
#include "framework/core/utility/utf16.h"
#include "framework/localization/system_language.h"
#include "tests/framework/localization/localization_test_support.h"

namespace Velmora::Testing {
namespace {

using Engine::LogKind;
using Localization::BidiText;
using Localization::SystemLanguageReader;
using Utility::Utf16;

std::u32string CodePoints(const std::string& text) {
  std::u32string out;
  std::u16string units = Utf16::FromUtf8(text);
  for (std::size_t i = 0; i < units.size(); ++i) {
    auto cp = Utf16::CodePointAt(units, i);
    // A unit that does not decode to a code point, such as half of a surrogate pair, is skipped.
    if (!cp) continue;
    out += *cp;
    // A code point above 0xFFFF takes two UTF-16 units, so the second one is stepped over.
    if (*cp > 0xFFFF) ++i;
  }
  return out;
}

// These two blocks hold the joined shapes of Arabic letters; plain letters are in the range tested
// by IsArabicLetter.
bool IsArabicPresentationForm(char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }
bool IsArabicLetter(char32_t c) { return c >= 0x0600 && c <= 0x06FF; }

// ---- Tables ---------------------------------------------------------------------------------------

TEST_F(LocalizationTest, TablesLoadParsableKeysAndWarnAboutTheRest) {
  // The keys are decimal UTF-16 code units: 65 is A and 192 is U+00C0. A unit has 16 bits, so -1
  // and 65536 do not fit, and abc is no number. Two of the five entries remain, and each of the
  // others costs a warning without stopping the load.
  WriteBidiTables(R"({"decomMapping":{"65":"A","-1":"x","65536":"y","abc":"z","192":"A\u0300"},
                      "composeMapping":{"A\u0300":"\u00c0"}})");
  LoadNode("{}");
  auto service = Start();
  const auto& decomposition = BidiText::DecompositionMapping();
  EXPECT_EQ(decomposition.size(), 2u);
  EXPECT_EQ(decomposition.at(u'A'), u"A");
  EXPECT_EQ(decomposition.at(u'\u00C0'), u"A\u0300");
  for (const char* key : {"-1", "65536", "abc"}) {
    EXPECT_TRUE(logs_.Contains(LogKind::Warning, std::string("Could not parse ") + key + " to char")) << key;
  }
  EXPECT_EQ(BidiText::CompositionMapping().at(u"A\u0300"), u'\u00C0');
}

// Both keys mean unit 65. The second one ends the reading with an error, the entry read before it
// stays, and start-up still succeeds.
TEST_F(LocalizationTest, DuplicateCodeUnitsMakeTheTablesUnreadableButKeepWhatWasRead) {
  // "065" sorts before "65" and names the same unit.
  WriteBidiTables(R"({"decomMapping":{"065":"A","65":"B"},"composeMapping":{}})");
  LoadNode("{}");
  auto service = Start();
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "Bidirectional text data could not be read.\n"));
  EXPECT_EQ(BidiText::DecompositionMapping().at(u'A'), u"A");
  EXPECT_TRUE(service->IsInitialized());
}

TEST_F(LocalizationTest, MissingOrBrokenTablesAreLoggedAndStartUpGoesOn) {
  LoadNode("{}");
  {
    auto service = Start();
    // The fixture creates the Localization folder but no file in it, so this is the missing-file
    // case and not a missing folder.
    EXPECT_TRUE(logs_.Contains(LogKind::Error, "'BidiTables' was not found in the 'Localization' resource folder"));
    EXPECT_TRUE(BidiText::DecompositionMapping().empty());
  }
  logs_.Clear();
  WriteBidiTables("{ not json");
  auto service = Start();
  EXPECT_TRUE(logs_.Contains(LogKind::Error, "Bidirectional text data could not be read.\n"));
  // Without tables texts are still reordered and shaped.
  std::u32string visual = CodePoints(service->ApplyBiDi("\u05D0\u05D1\u05D2"));
  EXPECT_EQ(visual, U"\u05D2\u05D1\u05D0");
}

// ---- Conversion -----------------------------------------------------------------------------------

TEST_F(LocalizationTest, HebrewFirstTextReadsRightToLeftWithTheLatinRunKeptIntact) {
  LoadNode("{}");
  auto service = Start();
  std::u32string visual = CodePoints(service->ApplyBiDi("\u05E9\u05DC\u05D5\u05DD abc"));
  // A right-to-left paragraph puts the trailing Latin run at the left edge, in its own order.
  ASSERT_GE(visual.size(), 3u);
  EXPECT_EQ(visual.substr(0, 3), U"abc");
  std::u32string hebrew;
  for (char32_t c : visual) if (c >= 0x05D0 && c <= 0x05EA) hebrew += c;
  EXPECT_EQ(hebrew, U"\u05DD\u05D5\u05DC\u05E9");
  // U+200F is the invisible right-to-left mark; none may be left in the converted text.
  EXPECT_EQ(visual.find(U'\u200F'), std::u32string::npos);
}

TEST_F(LocalizationTest, ArabicIsShapedAndReversedInsideALatinParagraph) {
  LoadNode("{}");
  auto service = Start();
  const std::string logical = "Score \u0633\u0644\u0627\u0645 now";  // seen, lam, alef, meem
  std::u32string visual = CodePoints(service->ApplyBiDi(logical));
  // The paragraph starts with Latin, so it runs left to right: both Latin runs keep their places,
  // and the Arabic is reversed between them.
  EXPECT_EQ(visual.substr(0, 6), U"Score ");
  EXPECT_EQ(visual.substr(visual.size() - 4), U" now");
  std::u32string arabic;
  for (char32_t c : visual) {
    EXPECT_FALSE(IsArabicLetter(c)) << "unshaped letter U+" << std::hex << static_cast<uint32_t>(c);
    if (IsArabicPresentationForm(c)) arabic += c;
  }
  // Lam and alef join into one ligature, so four letters show as three forms, meem first.
  ASSERT_EQ(arabic.size(), 3u);
  // Each range holds the four shapes of one letter. The check accepts any of them, so it tests the
  // position and not the exact joining.
  EXPECT_TRUE(arabic.front() >= 0xFEE1 && arabic.front() <= 0xFEE4) << "meem is not leftmost";
  EXPECT_TRUE(arabic.back() >= 0xFEB1 && arabic.back() <= 0xFEB4) << "seen is not rightmost";
}

TEST_F(LocalizationTest, ParagraphsAreConvertedOneByOne) {
  LoadNode("{}");
  auto service = Start();
  // The lines keep their order and each is reversed on its own. Treating the text as one paragraph
  // could move words across the line breaks.
  std::string visual = service->ApplyBiDi("\u05D0\u05D1\nxy\n\u05D2\u05D3");
  EXPECT_EQ(CodePoints(visual), U"\u05D1\u05D0\nxy\n\u05D3\u05D2");
  EXPECT_EQ(service->ApplyBiDi(""), "");
  EXPECT_EQ(service->ApplyBiDi("plain text", nullptr), "plain text");
}

TEST_F(LocalizationTest, ShippedTablesComposeDecomposedLetters) {
  UseShippedBidiTables();
  LoadNode("{}");
  auto service = Start();
  EXPECT_FALSE(logs_.Contains(LogKind::Error, "Bidirectional"));
  EXPECT_FALSE(logs_.Contains(LogKind::Warning, "Could not parse"));
  // An e followed by U+0301 becomes the single letter U+00E9, while the capital that is already
  // composed passes through unchanged.
  EXPECT_EQ(service->ApplyBiDi("Cafe\u0301 \u00C9te\u0301"), "Caf\u00E9 \u00C9t\u00E9");
  // A letter whose decomposition holds another composed letter comes back whole.
  EXPECT_EQ(service->ApplyBiDi("U\u0308\u0304"), "\u01D5");
  EXPECT_EQ(BidiText::Normalize(u"\u0622"), u"\u0622");
}

// ---- Fonts ----------------------------------------------------------------------------------------

class FontCheckTest : public LocalizationTest {
 protected:
  // Skipping in SetUp keeps the test body from running, so the tests can dereference latin_
  // without checking it.
  void SetUp() override {
    latin_ = Engine::FontLibrary::Find(FontUtility::kDefaultFontName);
    if (!latin_) GTEST_SKIP() << "no font installed under " << FontUtility::kDefaultFontName;
  }
  std::optional<Engine::Font> latin_;
};

TEST_F(FontCheckTest, AFontMissingAGlyphIsRejectedOnceAndRemembered) {
  // English passes although d holds a Chinese character, because it stands inside braces and
  // counts as a placeholder. Doubled braces are an escape and raise no warning; the lone brace in
  // a}b is warned about but does not reject the font. In Japanese, OK passes and U+3053 is the
  // first character without a glyph.
  LoadNode(R"({"languages":[{"name":"English"},{"name":"Japanese"}],
    "languageTranslationsCollection":{"english":{"a":"Hello {0}","b":"a}b","c":"{{x}}","d":"{\u4E16}"},
                                      "japanese":{"a":"OK","b":"\u3053\u3093\u306B\u3061\u306F"}}})");
  auto service = Start();
  EXPECT_TRUE(service->FontSupportsLanguage(&*latin_, service->GetLanguage("English")));
  EXPECT_EQ(logs_.Count(LogKind::Warning), 1u);  // the lone closing brace, once
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Incorrect curly brackets sequence in phrase 'a}b'"));

  logs_.Clear();
  EXPECT_FALSE(service->ValidateFont(&*latin_, "Japanese"));
  EXPECT_TRUE(logs_.Contains(LogKind::Warning, "Unsupported character '\u3053' (12371) in text \"\u3053\u3093\u306B\u3061\u306F\""));
  logs_.Clear();
  // The second answer comes from the remembered result, so it is again false but nothing is
  // logged.
  EXPECT_FALSE(service->ValidateFont(&*latin_, "Japanese"));
  EXPECT_EQ(logs_.Count(LogKind::Warning), 0u);
}

TEST_F(FontCheckTest, AListedUnsupportedLanguageIsRejectedWithoutAScan) {
  std::string name = latin_->Name();
  LoadNode(R"({"languages":[{"name":"English"}],"fontsConfiguration":[{"fontName":")" + name +
           R"(","unsupportedLanguages":["English"]}],"languageTranslationsCollection":{"english":{"a":"a}b"}}})");
  auto service = Start();
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(service->FontSupportsLanguage(&*latin_, service->ActiveLanguage()));
  // A scan would have warned about a}b, so the missing warning shows that the font was rejected
  // from the configuration alone.
  EXPECT_FALSE(logs_.Contains(LogKind::Warning, "Incorrect curly brackets"));
  auto fallback = service->ValidateFontForCurrentLanguage(*latin_);
  // The replacement is the default font, which may itself be absent, so the test compares presence
  // and assumes no installed font.
  EXPECT_EQ(fallback.has_value(), FontUtility::DefaultFont().has_value());
}

TEST_F(FontCheckTest, NullArgumentsAreProgrammingErrors) {
  LoadNode("{}");
  auto service = Start();
  EXPECT_THROW(service->FontSupportsLanguage(&*latin_, nullptr), ArgumentException);
  EXPECT_THROW(service->FontSupportsLanguage(nullptr, service->ActiveLanguage()), ArgumentException);
  Exceptions::Deinitialize();
  // With exceptions turned off, a null font simply counts as not supporting the language.
  EXPECT_FALSE(service->FontSupportsLanguage(nullptr, service->ActiveLanguage()));
}

// ---- Shipped data ---------------------------------------------------------------------------------

class ShippedDataTest : public LocalizationTest {
 protected:
  ShippedDataTest() {
    UseShippedBidiTables();
    LoadConfig(ReadFile(ShippedFile("Core/config.json")));
  }
};

TEST_F(ShippedDataTest, EveryLanguageTranslatesEveryKeyTheGameAsksFor) {
  auto service = Start("English");
  const std::vector<std::string> required = {
      "pp_popup_title", "pp_popup_contents_both", "pp_privacy_policy_button_label", "pp_tos_button_label",
      "pp_ack_button_label", "pp_cancel_label", "notification_1", "notification_2", "notification_3",
      "notification_4", "notification_5", "loading", "coins", "gems", "instant_boosts", "instant_boost", "new_skin",
      "new_epic_car", "tournament", "chempionships", "player", "cash_locale_key", "gems_locale_key", "skin",
      "upgrade_level", "upgrade_button_text", "next_stage", "next", "go", "owned", "locked", "selected", "select"};
  // With English alone the comparison below would check English against itself.
  ASSERT_GT(service->GetAllLanguages().size(), 1u);
  for (const auto& language : service->GetAllLanguages()) {
    for (const std::string& key : required) {
      std::string value;
      EXPECT_TRUE(service->TryGetString(key, language, value)) << language->Name() << ": " << key;
      EXPECT_FALSE(value.empty()) << language->Name() << ": " << key;
    }
    // Equal counts also reveal a text missing from or added to one language outside the required
    // list.
    EXPECT_EQ(service->GetAllStrings(language).size(), service->GetAllStrings(service->GetLanguage("English")).size())
        << language->Name();
  }
  EXPECT_FALSE(logs_.Contains(LogKind::Error, ""));
}

// Text is drawn with the default font and, character by character, the fallback fonts after it.
TEST_F(ShippedDataTest, EveryCharacterOfEveryLanguageHasAGlyphInTheInstalledFonts) {
  auto service = Start("English");
  std::vector<Engine::Font> fonts;
  if (auto font = FontUtility::DefaultFont()) fonts.push_back(*font);
  for (const auto& font : Engine::FontLibrary::FallbackChain()) fonts.push_back(font);
  if (fonts.empty()) GTEST_SKIP() << "no fonts installed";
  for (const auto& language : service->GetAllLanguages()) {
    for (const std::string& text : service->GetAllStrings(language)) {
      // Going by code points and not by bytes gives the font check whole characters.
      for (char32_t c : CodePoints(text)) {
        bool drawable = std::any_of(fonts.begin(), fonts.end(),
                                    [&](const Engine::Font& font) { return FontUtility::FontHasCharacter(font, c); });
        EXPECT_TRUE(drawable) << language->Name() << ": U+" << std::hex << static_cast<uint32_t>(c) << " in \"" << text
                              << "\"";
      }
    }
  }
  // The default font is checked per language too: it must carry the languages it is not barred from.
  if (auto font = FontUtility::DefaultFont()) {
    for (const std::string& name : {"English", "German", "Spanish"}) {
      EXPECT_TRUE(service->ValidateFont(&*font, name)) << name;
    }
  }
}

// ---- The device language --------------------------------------------------------------------------

TEST(SystemLanguageReaderTest, ReadsTheDesktopVariablesInOrderAndNamesTheLanguage) {
  // The first variable that is set and not empty decides: LC_ALL, then LC_MESSAGES, then LANG. C
  // counts as set, so it gives English even when LC_MESSAGES is German, while an empty LC_ALL lets
  // German through. For zh the region picks the script: CN and SG are simplified, TW and HK
  // traditional. An unknown language gives Unknown, but no variables at all give English.
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, "English"},
      {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "English"},
      {"POSIX", nullptr, nullptr, "English"},
      {"", "de_DE.UTF-8", "fr_FR.UTF-8", "German"},
      {nullptr, nullptr, "fr_CA.UTF-8", "French"},
      {"zh_CN.UTF-8", nullptr, nullptr, "ChineseSimplified"},
      {"zh_SG", nullptr, nullptr, "ChineseSimplified"},
      {"zh_TW.UTF-8", nullptr, nullptr, "ChineseTraditional"},
      {"zh_HK", nullptr, nullptr, "ChineseTraditional"},
      {"nb_NO.UTF-8", nullptr, nullptr, "Norwegian"},
      {"nn_NO", nullptr, nullptr, "Norwegian"},
      {"no_NO", nullptr, nullptr, "Norwegian"},
      {"pt_BR.UTF-8@x", nullptr, nullptr, "Portuguese"},
      {"xx_YY", nullptr, nullptr, "Unknown"},
  };
  for (const Case& c : cases) {
    // Stands in for the real environment, so the result does not depend on the machine. Null means
    // unset, as with the standard getenv.
    auto getenv = [&](const char* name) -> const char* {
      std::string variable = name;
      if (variable == "LC_ALL") return c.lcAll;
      if (variable == "LC_MESSAGES") return c.lcMessages;
      if (variable == "LANG") return c.lang;
      return nullptr;
    };
    EXPECT_EQ(SystemLanguageReader::Read(getenv).name, c.expected)
        << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-") << " / " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace Velmora::Testing
