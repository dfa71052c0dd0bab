/*
 * Checks text helpers whose results depend on culture or on Unicode properties, along with the MD5
 * helper. Case conversion runs from tables with an explicit culture, then once more through the
 * process-wide current culture. Direction tests take both whole strings and single positions.
 * Non-ASCII text is written as UTF-8 byte escapes, so the expectations do not depend on the source
 * encoding.
 */
#include "framework/core/utility/text_utility.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/text/culture.h"
#include "framework/core/utility/cryptography_utility.h"

namespace Velmora::Utility {
namespace {

struct CaseRow {
  const char* text;
  TextCaseFormat format;
  const char* culture;
  const char* expected;
};

TEST(TextUtilityTest, ConvertsCaseByFormatAndCulture) {
  const CaseRow rows[] = {
      {"hELLO wORLD", TextCaseFormat::TitleCase, "en-US", "Hello World"},
      {"hELLO wORLD", TextCaseFormat::Raw, "en-US", "hELLO wORLD"},
      {"hello", TextCaseFormat::UpperCase, "en-US", "HELLO"},
      {"HeLLo", TextCaseFormat::LowerCase, "en-US", "hello"},
      {"a. . b", TextCaseFormat::SentenceCase, "en-US", "A.. B"},
      {" hello WORLD. it IS. ", TextCaseFormat::SentenceCase, "en-US", "Hello world. It is."},
      {"hello. world", TextCaseFormat::SentenceCase, "en-US", "Hello. World"},
      {"", TextCaseFormat::SentenceCase, "en-US", ""},
      // Turkish: dotted and dotless i are two letters.
      {"istanbul", TextCaseFormat::UpperCase, "tr-TR", "\xC4\xB0STANBUL"},
      {"ISPARTA", TextCaseFormat::LowerCase, "tr-TR", "\xC4\xB1sparta"},
      {"iZMIR iLI", TextCaseFormat::TitleCase, "tr-TR", "\xC4\xB0zm\xC4\xB1r \xC4\xB0l\xC4\xB1"},
      {"izmir. ISTANBUL", TextCaseFormat::SentenceCase, "tr-TR", "\xC4\xB0zmir. Istanbul"},
      // German sharp s upper-cases to two letters.
      {"gro\xC3\x9F" "e stra\xC3\x9F" "e", TextCaseFormat::UpperCase, "de-DE", "GROSSE STRASSE"},
      {"GROSSE strasse", TextCaseFormat::TitleCase, "de-DE", "Grosse Strasse"},
      {"ISTANBUL", TextCaseFormat::LowerCase, "", "istanbul"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TextUtility::ToCase(row.text, row.format, std::string_view(row.culture)), row.expected)
        << row.text << " / " << static_cast<int>(row.format) << " / " << row.culture;
  }
  // A number that is no format must throw and not pass the text through unchanged.
  EXPECT_THROW(TextUtility::ToCase("x", static_cast<TextCaseFormat>(9)), std::invalid_argument);
}

TEST(TextUtilityTest, WithoutACultureTheCurrentOneApplies) {
  // The current culture is shared by the whole process, so it is saved here and put back at the
  // end. EXPECT, unlike ASSERT, lets the test go on after a failure, so the restore is still
  // reached.
  std::string previous = ::Engine::Culture::Current();
  ::Engine::Culture::SetCurrent("tr-TR");
  EXPECT_EQ(TextUtility::ToCase("i", TextCaseFormat::UpperCase), "\xC4\xB0");
  ::Engine::Culture::SetCurrent("en-US");
  EXPECT_EQ(TextUtility::ToCase("i", TextCaseFormat::UpperCase), "I");
  ::Engine::Culture::SetCurrent(previous);
}

TEST(TextUtilityTest, SentenceCaseTakesOtherDelimiters) {
  EXPECT_EQ(TextUtility::ToSentenceCase("ONE! two!", "!", std::string_view("en")), "One! Two!");
  // A delimiter may be longer than one character, and both it and the spaces around it are kept.
  EXPECT_EQ(TextUtility::ToSentenceCase("one -- TWO", "--", std::string_view("en")), "One -- Two");
}

TEST(TextUtilityTest, FindsRightToLeftLetters) {
  struct Row {
    const char* text;
    bool rightToLeft;
  };
  // One right-to-left letter anywhere is enough. Bytes that are not valid UTF-8 count as no such
  // letter and do not throw.
  const Row rows[] = {
      {"abc\xD7\x90", true},         // Hebrew alef
      {"abc\xD9\xA0", false},        // Arabic-Indic digit zero: not a letter
      {"\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85", true},
      {"\xE2\x80\x8F", true},        // right-to-left mark
      {"\xF0\x90\xA4\x80", true},    // U+10900, outside the basic plane
      {"\xF0\x9F\x98\x80", false},
      {"", false},
      {"\xFF\xFE", false},
  };
  for (const auto& row : rows) EXPECT_EQ(TextUtility::IsAnyCharacterRightToLeft(row.text), row.rightToLeft) << row.text;

  // Positions count UTF-16 units: the emoji takes two.
  const char* mixed = "\xF0\x9F\x98\x80\xD7\x90";
  // The emoji fills units 0 and 1 and the alef is unit 2. Position 3 is past the end and gives
  // false, not an exception.
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(mixed, 0));
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(mixed, 1));
  EXPECT_TRUE(TextUtility::IsCharacterRAndAlCat(mixed, 2));
  EXPECT_FALSE(TextUtility::IsCharacterRAndAlCat(mixed, 3));
  // The last code point of a right-to-left range and the first one after it. The third value is a
  // Hebrew vowel point, a combining mark and not a letter.
  EXPECT_TRUE(TextUtility::IsRightToLeft(0x10B7F));
  EXPECT_FALSE(TextUtility::IsRightToLeft(0x10B80));
  EXPECT_FALSE(TextUtility::IsRightToLeft(0x05BD));
}

TEST(CryptographyUtilityTest, Md5IsLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(CryptographyUtility::MD5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(CryptographyUtility::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // One character but two bytes, C3 and A9, and both are hashed.
  EXPECT_EQ(CryptographyUtility::MD5("\xC3\xA9"), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
  // The array has no terminating zero, so the span holds just three bytes and must match the
  // digest of the string "abc".
  const std::uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_EQ(CryptographyUtility::MD5(std::span<const std::uint8_t>(bytes)), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace Velmora::Utility
