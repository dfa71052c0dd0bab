/*
 * Pins down the JSON text layer: parsing into property trees, writing trees back, escaping, pretty
 * printing and the number grammar. Most cases are table rows fed to parameterised tests, which
 * parse a text and compare either the rewritten text or part of the error message. The parser is
 * lenient about some input, such as a trailing comma in an object or an unquoted word, and raises
 * InvalidJsonFormatException for the rest. Comparing rewritten text works because the writer has a
 * fixed order: in an object, leaves come before sub-trees.
 */
#include "framework/core/serialization/json/json_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/serialization/json/invalid_json_format_exception.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/serialization/json/json_property.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Serialization::Json {
namespace {

using Testing::LogCapture;

// On a property that is missing or not a JsonProperty the expectation fails, and Object is
// returned only so the caller can go on. The callers here compare with leaf kinds, so they fail as
// well.
JsonObjectType KindAt(const PropertyTree& tree, std::string_view key) {
  auto property = tree.GetProperty(key);
  auto* json = dynamic_cast<JsonProperty*>(property.get());
  EXPECT_NE(json, nullptr) << key;
  return json ? json->ObjectType() : JsonObjectType::Object;
}

TEST(JsonParserTest, ObjectReadsLeafKindsAndSubTreesAndWritesBackUnchanged) {
  // The leaves a to d stand before the sub-trees e and f on purpose. In another order the writer
  // would rearrange them and the final comparison with this text would fail.
  const std::string text = R"({"a":1,"b":"x","c":true,"d":null,"e":[1,2],"f":{"g":-0.5e+3}})";
  auto tree = Json::GetPropertyTreeFromJson(text);
  EXPECT_EQ(KindAt(*tree, "a"), JsonObjectType::Number);
  EXPECT_EQ(KindAt(*tree, "b"), JsonObjectType::String);
  EXPECT_EQ(KindAt(*tree, "c"), JsonObjectType::Boolean);
  EXPECT_EQ(KindAt(*tree, "d"), JsonObjectType::Null);
  auto e = tree->GetPropertyTree("e");
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->HasSequentialLayout());
  // Array elements are properties whose keys are their indices, and a slash in a lookup such as
  // "f/g" steps into a sub-tree.
  EXPECT_EQ(ValueOf(e->GetProperty("0")), "1");
  EXPECT_EQ(ValueOf(e->GetProperty("1")), "2");
  // The number keeps its source spelling; it is not normalised to -500.
  EXPECT_EQ(ValueOf(tree->GetProperty("f/g")), "-0.5e+3");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), text);
}

// What the text reads as, written back compactly.
struct RoundTrip {
  const char* name;
  const char* input;
  const char* written;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// Without it, the struct would be shown as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

class JsonRoundTripTest : public testing::TestWithParam<RoundTrip> {};

TEST_P(JsonRoundTripTest, ReadsAndWritesAsExpected) {
  // Some rows log an error while they are read, for instance the unquoted word yes, so the log is
  // captured here.
  LogCapture log;
  auto tree = Json::GetPropertyTreeFromJson(GetParam().input);
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), GetParam().written);
}

// A value counts only once a comma or closing bracket follows it. So {"a":1 loses a, while the
// truncated nested row keeps a and c and loses just d. Arrays keep element order even when leaves
// and sub-trees mix. The literal "\xFF" "b" is split because a hex escape would otherwise take the
// b as another digit. The last argument turns each row's name into the test name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonRoundTripTest,
    testing::Values(
        RoundTrip{"MixedArrayKeepsElementOrder", R"([1,{"a":2},3])", R"([1,{"a":2},3])"},
        RoundTrip{"NestedArraysKeepOrder", R"({"x":[[1],2,[3,[4]],"s"]})", R"({"x":[[1],2,[3,[4]],"s"]})"},
        RoundTrip{"TrailingCommaInObject", R"({"a":1,})", R"({"a":1})"},
        RoundTrip{"TextAfterTheObjectIsNotRead", R"({"a":1} trailing ] garbage)", R"({"a":1})"},
        RoundTrip{"MissingClosingBraceDropsPendingValue", R"({"a":1)", R"({})"},
        RoundTrip{"TruncatedNestedObjectKeepsCompleteMembers", R"({"a":1,"b":{"c":2,"d":)", R"({"a":1,"b":{"c":2}})"},
        RoundTrip{"EmptyArray", "[]", "[]"},
        RoundTrip{"WhiteSpaceArray", "[  \n\t ]", "[]"},
        RoundTrip{"EmptyObject", "{}", "{}"},
        RoundTrip{"EmptyText", "", "{}"},
        // In an object, leaves are written before sub-trees.
        RoundTrip{"WhiteSpaceBetweenTokens", " { \"a\" : [ 1 , 2 ] , \"b\" : \"v w\" } ", R"({"b":"v w","a":[1,2]})"},
        RoundTrip{"LeadingZeroIsText", R"({"v":01})", R"({"v":"01"})"},
        RoundTrip{"BareExponentIsText", R"({"v":1e+})", R"({"v":"1e+"})"},
        RoundTrip{"LoneMinusIsText", R"({"v":-})", R"({"v":"-"})"},
        RoundTrip{"UnknownWordIsText", R"({"v":yes})", R"({"v":"yes"})"},
        RoundTrip{"Numbers", R"([0,-0.5,10E3,1e-2])", R"([0,-0.5,10E3,1e-2])"},
        RoundTrip{"EscapedQuoteInKey", R"({"a\"b":1})", R"({"a\"b":1})"},
        RoundTrip{"UnicodeEscape", R"({"v":"caf\u00e9"})", "{\"v\":\"caf\xC3\xA9\"}"},
        RoundTrip{"SurrogatePairEscape", R"({"v":"\ud83d\ude00"})", "{\"v\":\"\xF0\x9F\x98\x80\"}"},
        RoundTrip{"LoneSurrogateBecomesReplacement", R"({"v":"\ud83dx"})", R"({"v":"\ufffdx"})"},
        RoundTrip{"SolidusEscapeReadsAsSolidus", R"({"v":"a\/b"})", R"({"v":"a/b"})"},
        RoundTrip{"KeyWithSeparatorIsOneKey", R"({"a/b":1})", R"({"a/b":1})"},
        RoundTrip{"MalformedUtf8InKeyReadsAsReplacement", "{\"a\xFF" "b\":1}", R"({"a\ufffdb":1})"},
        RoundTrip{"TopLevelArrayOfObjects", R"([{"a":1},{"b":[]}])", R"([{"a":1},{"b":[]}])"}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

TEST(JsonParserTest, UnknownUnquotedWordIsLoggedOnce) {
  LogCapture log;
  Json::GetPropertyTreeFromJson(R"({"v":yes})");
  EXPECT_TRUE(log.Contains(Engine::LogKind::Error,
                           "The value yes is not a proper unescaped value in JSON. This will throw exceptions in future updates"));
  // Guards against the same word being reported twice on its way through the parser.
  EXPECT_EQ(log.Count(Engine::LogKind::Error), 1u);
}

struct Malformed {
  const char* name;
  const char* input;
  const char* message;  // a part of the expected message
};
void PrintTo(const Malformed& c, std::ostream* out) { *out << c.name; }

// Kept at namespace scope because the TooDeep row stores only the pointer from c_str(), which must
// stay valid while the tests run.
const std::string kDeepArrays(10000, '[');

class JsonMalformedTest : public testing::TestWithParam<Malformed> {};

TEST_P(JsonMalformedTest, FailsWithFormatError) {
  LogCapture log;
  try {
    Json::GetPropertyTreeFromJson(GetParam().input);
    // Reached only when parsing succeeds. An exception of another type is not caught below and
    // fails the test too.
    FAIL() << "no error for " << GetParam().input;
  } catch (const InvalidJsonFormatException& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
  }
}

// Quoted positions are zero-based: in {"v":12"} the stray quote is character 7. Duplicates are
// detected across leaves and sub-trees alike. Most rows give only a fragment of the message, so
// the rest of its wording may change freely.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMalformedTest,
    testing::Values(
        Malformed{"TopLevelNumber", "1",
                  "JSON error at '0' '1': Read a '1' character, but because currently not parsing neither key, nor value, "
                  "this is not allowed."},
        Malformed{"InvalidEscape", R"({"v":"a\xb"})", "The incoming character 'x' (120) is not a valid escaped character!"},
        Malformed{"BadUnicodeEscape", R"({"v":"\u00zz"})", "The incoming unicode sequence '0x00zz' can not be parsed to an integer!"},
        Malformed{"UnicodeEscapeCutShort", R"({"v":"\u00)", "can not be parsed to an integer!"},
        Malformed{"QuoteInsideUnquotedValue", R"({"v":12"})",
                  "JSON error at '7' '{\"v\":12\"}': Read a '\"' character, but currently parsing unenquoted value, this is not allowed!"},
        Malformed{"ColonWithoutKey", R"({:1})", "Read a ':' character, but there is no key before it."},
        Malformed{"DuplicateKey", R"({"a":1,"a":2})", "The key 'a' appears more than once"},
        Malformed{"DuplicateKeyLeafAndTree", R"({"a":{},"a":2})", "The key 'a' appears more than once"},
        // Written out, both keys would read "a\ufffd": one key, as the writer sees it.
        Malformed{"KeysDifferingOnlyInMalformedBytes", "{\"a\xFE\":1,\"a\xFF\":{}}", "appears more than once"},
        Malformed{"TwoCommasInArray", "[1,,2]", "Expected a value"},
        Malformed{"CommaBeforeClosingBracket", "[1,]", "Expected a value"},
        Malformed{"ColonFollowedByBrace", R"({"a":})", "Expected a value"},
        Malformed{"ColonFollowedByComma", R"({"a":,"b":1})", "Expected a value"},
        Malformed{"TwoValuesWithoutComma", R"({"a":1 2})", "after a complete value"},
        Malformed{"MismatchedBracket", R"({"a":1])", "closes no open"},
        Malformed{"TooDeep", kDeepArrays.c_str(), "Nesting is deeper"}),
    [](const testing::TestParamInfo<Malformed>& info) { return info.param.name; });

// Thirty characters from index 10 would run to 40, but the text ends after index 22, so the
// excerpt here is just the remaining 13 characters.
TEST(JsonParserTest, ErrorExcerptIsThirtyCharactersFromTenBefore) {
  try {
    Json::GetPropertyTreeFromJson(R"({"key_one":1,"k2":1,:3})");
    FAIL();
  } catch (const InvalidJsonFormatException& error) {
    // ':' at index 20; the excerpt starts at 10.
    EXPECT_EQ(std::string(error.what()),
              "JSON error at '20' ':1,\"k2\":1,:3}': Read a ':' character, but there is no key before it.");
  }
}

// Input and result are std::string, not pointers, because one row contains a zero byte that would
// end a C string early.
struct EscapeCase {
  const char* name;
  std::string input;
  std::string escaped;
};
void PrintTo(const EscapeCase& c, std::ostream* out) { *out << c.name; }

class JsonEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapeTest, Escapes) { EXPECT_EQ(Json::Escape(GetParam().input), GetParam().escaped); }

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonEscapeTest,
    testing::Values(EscapeCase{"QuoteBackslashLineFeed", "\"\\\n", R"(\"\\\n)"},
                    EscapeCase{"ShortForms", "\b\t\f\r", R"(\b\t\f\r)"},
                    EscapeCase{"OtherControls", std::string("\x01\x0b\x1f", 3), R"(\u0001\u000b\u001f)"},
                    EscapeCase{"Nul", std::string("a\0b", 3), R"(a\u0000b)"},
                    EscapeCase{"Delete", "\x7f", R"(\u007f)"},
                    EscapeCase{"LineSeparator", "\xE2\x80\xA8", R"(\u2028)"},
                    EscapeCase{"SoftHyphen", "\xC2\xAD", R"(\u00ad)"},
                    EscapeCase{"ByteOrderMark", "\xEF\xBB\xBF", R"(\ufeff)"},
                    EscapeCase{"SolidusStays", "a/b", "a/b"},
                    EscapeCase{"PlainLettersStay", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
                    EscapeCase{"MalformedUtf8BecomesReplacement", "a\xFF" "b", R"(a\ufffdb)"},
                    EscapeCase{"Empty", "", ""}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return info.param.name; });

// Only the surrounding quotes are added, so text that may contain quotes or backslashes has to go
// through Escape first.
TEST(JsonParserTest, EnquoteDoesNotEscape) { EXPECT_EQ(Json::Enquote("a\"b"), "\"a\"b\""); }

TEST(JsonPrettyPrintTest, OneTabPerLevelAndOneSpaceAfterColon) {
  EXPECT_EQ(JsonFieldUtility::PrettyPrintJson(R"({"a":[1,2]})"), "{\n\t\"a\": [\n\t\t1,\n\t\t2\n\t]\n}");
  // An opening brace always brings a line break and an indent, and the closing one a further
  // break, which is why an empty object still spans three lines.
  EXPECT_EQ(JsonFieldUtility::PrettyPrintJson("{}"), "{\n\t\n}");
  // Brackets, commas and colons inside strings, and escaped quotes, are left alone.
  EXPECT_EQ(JsonFieldUtility::PrettyPrintJson(R"({"k":"a,{:}\"]"})"), "{\n\t\"k\": \"a,{:}\\\"]\"\n}");
  // The value is one escaped backslash, so the quote after it does end the string. A check of just
  // the preceding character would take that quote as escaped and miss the comma.
  EXPECT_EQ(JsonFieldUtility::PrettyPrintJson(R"({"k":"\\","m":1})"), "{\n\t\"k\": \"\\\\\",\n\t\"m\": 1\n}");
}

TEST(JsonPrettyPrintTest, PrettyTextReadsBackToTheSameTree) {
  const std::string compact = R"({"a":1,"b":"x: y, z","c":{"d":[1,{"e":[]}]}})";
  // Goes from compact to tree, to pretty text, to tree again. The string "x: y, z" shows that
  // spaces inside values survive while the layout spaces are skipped.
  auto tree = Json::GetPropertyTreeFromJson(Json::GetJsonFromPropertyTree(*Json::GetPropertyTreeFromJson(compact), true));
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), compact);
}

TEST(JsonNumberTest, ValidNumbers) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The whole text must match the JSON grammar: no leading zero or plus, digits on both sides of
  // the point, digits after the exponent, and not even a trailing space.
  const Case cases[] = {{"0", true},    {"-0.5", true}, {"10E3", true}, {"1e-2", true}, {"123.456e+78", true},
                        {"01", false},  {"1e+", false}, {"-", false},   {"", false},    {"1.", false},
                        {".5", false},  {"+1", false},  {"1e", false},  {"0x10", false}, {"1 ", false}};
  for (const Case& c : cases) EXPECT_EQ(JsonFieldUtility::IsValidJsonNumber(c.text), c.valid) << c.text;
}

TEST(JsonWriterTest, LeafWhoseTextNoLongerFitsItsKindIsQuoted) {
  auto tree = Json::GetPropertyTreeFromJson(R"({"n":1,"b":true})");
  // A leaf remembers the kind it was read as, but SetValue can give it any text. Writing "not a
  // number" bare would produce invalid JSON, and "True" is quoted because the JSON literal is
  // lower case.
  tree->GetProperty("n")->SetValue("not a number");
  tree->GetProperty("b")->SetValue("True");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(*tree), R"({"n":"not a number","b":"True"})");
}

TEST(JsonWriterTest, PlainPropertiesAreWrittenAsText) {
  PropertyTree tree;
  // Properties added directly carry no JSON kind, so even 5 is written as a string, unlike a 5
  // that was parsed from text.
  tree.AddProperty("n", "5");
  tree.AddProperty("q", "say \"hi\"");
  EXPECT_EQ(Json::GetJsonFromPropertyTree(tree), R"({"n":"5","q":"say \"hi\""})");
}

}  // namespace
}  // namespace Velmora::Serialization::Json
