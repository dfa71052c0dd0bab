/*
 * Checks case conversion of UTF-8 text under the rules of a named culture, and the parsing of the
 * culture names themselves. The expected strings are written as bytes because one letter can
 * change its length or become several.
 */
#include "engine/text/text_case.h"

#include <gtest/gtest.h>

#include "engine/text/culture.h"

namespace Engine {
namespace {

struct Case {
  const char* text;
  const char* culture;
  const char* expected;
};

TEST(TextCaseTest, UpperAndLowerFollowTheCulture) {
  // Sharp s grows to two letters in capitals, even with the empty culture. Its literal is split in
  // two because a hex escape would otherwise take the following e as another digit.
  const Case upper[] = {
      {"istanbul", "tr-TR", "\xC4\xB0STANBUL"},  // dotted capital I
      {"istanbul", "en-US", "ISTANBUL"},
      {"stra\xC3\x9F" "e", "de-DE", "STRASSE"},
      {"stra\xC3\x9F" "e", "", "STRASSE"},
      {"caf\xC3\xA9", "fr", "CAF\xC3\x89"},
  };
  for (const auto& c : upper) EXPECT_EQ(TextCase::ToUpper(c.text, c.culture), c.expected) << c.text << " " << c.culture;
  // A capital sigma becomes a different small letter at the end of a word, so conversion needs
  // context. A malformed culture name still converts by general rules.
  const Case lower[] = {
      {"ISTANBUL", "tr-TR", "\xC4\xB1stanbul"},  // dotless small i
      {"ISTANBUL", "en", "istanbul"},
      {"\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "el", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"},  // final sigma
      {"ABC", "not a culture!", "abc"},
  };
  for (const auto& c : lower) EXPECT_EQ(TextCase::ToLower(c.text, c.culture), c.expected) << c.text << " " << c.culture;
}

TEST(TextCaseTest, CapitalizeWordsRaisesEachWordsFirstLetter) {
  // Dutch raises the pair ij together, and an apostrophe does not start a new word.
  const Case cases[] = {
      {"hello world", "en", "Hello World"},
      {"hello wORLD", "en", "Hello WORLD"},  // the rest of a word is left alone
      {"istanbul izmir", "tr", "\xC4\xB0stanbul \xC4\xB0zmir"},
      {"ijssel", "nl", "IJssel"},
      {"don't stop", "en", "Don't Stop"},
      {"", "en", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TextCase::CapitalizeWords(c.text, c.culture), c.expected) << c.text;
}

TEST(CultureTest, KnowsWellFormedNamesOfRealLanguages) {
  struct NameCase {
    const char* name;
    bool known;
  };
  // Shape alone is not enough: "xx" and "en-QQ" are well formed but are still refused. An
  // underscore is accepted as the separator.
  const NameCase cases[] = {{"", true},        {"en", true},      {"tr-TR", true}, {"pt_BR", true},
                            {"zh-Hans-CN", true}, {"xx", false},  {"en-QQ", false}, {"!!", false},
                            {"english", false}};
  for (const auto& c : cases) EXPECT_EQ(Culture::IsKnown(c.name), c.known) << c.name;
  EXPECT_EQ(Culture::Canonical("tr_tr"), "tr-TR");
  EXPECT_EQ(Culture::Language("pt-BR"), "pt");
  EXPECT_EQ(Culture::Region("pt-BR"), "BR");
}

}  // namespace
}  // namespace Engine
