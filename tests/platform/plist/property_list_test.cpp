/*
 * Gives small XML property lists to PropertyList::ReadXml and checks the JSON value that comes
 * back, or the refusal. A refusal is an empty result plus a reason written to the error string the
 * caller passes in. The tests cover each kind of element, text that is no property list, and the
 * size and nesting limits.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/plist/property_list.h"

namespace {

using Platform::PropertyList;

// Puts the standard header and the plist element around root. The text goes in unescaped and
// unchecked, so callers can pass markup, broken markup included.
std::string Document(const std::string& root) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)" + root + "</plist>";
}

// The expected value is held as JSON so that one table can mix strings, numbers, booleans, arrays
// and objects.
struct KindCase {
  // Also becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  const char* element;
  nlohmann::json expected;
};
// GoogleTest finds this by argument type, which needs it in the same namespace as KindCase. A
// failure then prints the case's name.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class PropertyListKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PropertyListKindTest, EachElementBecomesItsPlainValue) {
  std::string error;
  const auto value = PropertyList::ReadXml(Document(std::string("<dict><key>k</key>") + GetParam().element + "</dict>"), error);
  ASSERT_TRUE(value) << error;
  EXPECT_EQ((*value)["k"], GetParam().expected);
}

// The large integer is 2^64 - 1, which does not fit a signed 64-bit value and has to come back
// unsigned. Dates and data stay the text they were written as; data is not decoded.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PropertyListKindTest,
    ::testing::Values(KindCase{"String", "<string>a &amp; b</string>", "a & b"},
                      KindCase{"EmptyString", "<string/>", ""},
                      KindCase{"True", "<true/>", true},
                      KindCase{"False", "<false/>", false},
                      KindCase{"Integer", "<integer>-42</integer>", -42},
                      KindCase{"LargeUnsigned", "<integer>18446744073709551615</integer>", 18446744073709551615ull},
                      KindCase{"Real", "<real>2.5</real>", 2.5},
                      KindCase{"Date", "<date>2026-12-28T01:02:03Z</date>", "2026-12-28T01:02:03Z"},
                      KindCase{"Data", "<data>aGVsbG8=</data>", "aGVsbG8="},
                      KindCase{"Array", "<array><integer>1</integer><string>x</string></array>", nlohmann::json::array({1, "x"})},
                      KindCase{"NestedDict", "<dict><key>in</key><true/></dict>", nlohmann::json{{"in", true}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyListTest, WhatIsNotAPropertyListIsRefusedWithAReason) {
  // The first 150 characters of the last case end inside the opening plist tag, before the root
  // element begins.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not XML", "{\"json\": true}"},
      {"cut short", Document("<dict><key>k</key><string>v</string>").substr(0, 150)},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(PropertyList::ReadXml(text, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(PropertyListTest, ADocumentPastTheSizeOrNestingLimitIsRefusedUnread) {
  std::string error;
  // The filler alone is as long as the limit, so the markup around it takes the document over.
  const std::string filler(PropertyList::kMaxBytes, ' ');
  EXPECT_FALSE(PropertyList::ReadXml(Document("<dict><key>k</key><string>" + filler + "</string></dict>"), error));
  EXPECT_FALSE(error.empty());

  // Opens depth arrays and closes them again: 2 gives <array><array></array></array>. The limit
  // itself must be accepted and one level more refused.
  const auto nested = [](int depth) {
    std::string root;
    for (int i = 0; i < depth; ++i) root += "<array>";
    for (int i = 0; i < depth; ++i) root += "</array>";
    return Document(root);
  };
  // Drops the size refusal's reason, so it cannot pass for the one expected from the nesting
  // refusal.
  error.clear();
  EXPECT_TRUE(PropertyList::ReadXml(nested(PropertyList::kMaxDepth), error)) << error;
  EXPECT_FALSE(PropertyList::ReadXml(nested(PropertyList::kMaxDepth + 1), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
