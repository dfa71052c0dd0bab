/*
 * Checks the JSON serializer by comparing the exact text it writes and the values it reads back.
 * Some tests use a registered object type, through a fixture that registers the types and captures
 * the log. Others feed single texts to ReadLeaf, where a failure shows as a logged error and a
 * default value; their loops clear the log before each case and start from a value other than the
 * default, so stale results can't pass. The last tests check that HTTP content and payloads carry
 * the serializer's own text.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/reflection/type_builder.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/serialization/json/json_http_content.h"
#include "framework/core/serialization/json/json_payload.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Serialization::Json {
namespace {

using namespace std::chrono_literals;
using Testing::LogCapture;

// Keeps a colour as one "#rrggbb" text instead of three fields.
struct Colour : ICustomJsonSerialization {
  int r = 0, g = 0, b = 0;
  PropertyTreePtr Serialize() const override {
    auto tree = std::make_shared<PropertyTree>();
    // Seven characters and the terminating null, enough while each component stays within 0 to
    // 255: 255, 0, 16 gives "#ff0010".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
    tree->AddProperty("hex", text);
    return tree;
  }
  void Deserialize(const PropertyTree& tree) override {
    auto hex = tree.GetProperty("hex");
    // A missing entry or one of another length leaves the components as they were.
    if (hex && hex->Value().size() == 7) std::sscanf(hex->Value().c_str(), "#%02x%02x%02x", &r, &g, &b);
  }
};

struct IPaint {
  // Makes the interface polymorphic, which the dynamic_cast back to Gloss in the round-trip test
  // depends on.
  virtual ~IPaint() = default;
};
// Registered, and read back through a field declared with its interface.
struct Gloss : IPaint, ICustomJsonSerialization {
  double shine = 0;
  PropertyTreePtr Serialize() const override {
    auto tree = std::make_shared<PropertyTree>();
    // The field's declared type is only the interface, so the text itself has to name the concrete
    // type. The name must match the one given to the registry in RegisterTypes.
    tree->AddProperty("core_InstanceType", "Tests.Gloss");
    // Kept as a whole percentage, so 0.75 becomes "75" and anything finer is cut off: 0.756 also
    // gives "75".
    tree->AddProperty("shine%", std::to_string(static_cast<int>(shine * 100)));
    return tree;
  }
  // Dividing by 100.0 and not 100 keeps the fraction: 75 comes back as 0.75 instead of 0.
  void Deserialize(const PropertyTree& tree) override { shine = std::stoi(tree.GetProperty("shine%")->Value()) / 100.0; }
};

// Brings together the kinds of field the serializer has to handle: renamed, custom,
// interface-typed, time, character, and fixed arrays in both C and std::array form.
struct Offer {
  std::int32_t price = 0;
  bool sale = false;
  Colour colour;
  std::shared_ptr<IPaint> paint;
  std::vector<Colour> palette;
  ::Engine::Clock::CalendarTime starts{2000, 1, 1, 0, 0, 0, 0};
  std::chrono::milliseconds lasts{0};
  char16_t symbol = u'$';
  std::array<std::int32_t, 3> counts{};
  float grid[2][3] = {};
  std::array<std::array<std::int32_t, 2>, 2> pairs{};
  std::array<std::int32_t, 0> none{};
};

void RegisterTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  // The registry is shared by the whole process while SetUp runs before each test. Offer is added
  // last, so finding it means the other two types are there as well.
  if (registry.Find<Offer>() != nullptr) return;
  registry.Add<IPaint>("Tests.IPaint").Interface();
  registry.Add<Gloss>("Tests.Gloss").Base<IPaint>();
  // The attributes change the text, not the member: price is written under "p", and sale under "s"
  // as the quoted text "true". The expected JSON in the round-trip test lists the fields in the
  // order used here.
  registry.Add<Offer>("Tests.Offer")
      .Field("price", &Offer::price, SerializeToJsonAs{"p"})
      .Field("sale", &Offer::sale, SerializeToJsonAs{"s"}, SerializeToJsonAsString{})
      .Field("colour", &Offer::colour)
      .Field("paint", &Offer::paint)
      .Field("palette", &Offer::palette)
      .Field("starts", &Offer::starts)
      .Field("lasts", &Offer::lasts)
      .Field("symbol", &Offer::symbol)
      .Field("counts", &Offer::counts)
      .Field("grid", &Offer::grid)
      .Field("pairs", &Offer::pairs)
      .Field("none", &Offer::none);
}

class JsonSurfaceTest : public testing::Test {
 protected:
  void SetUp() override { RegisterTypes(); }
  // Built with the fixture and so before SetUp, which means errors logged during registration are
  // captured too.
  LogCapture log_;
};

TEST_F(JsonSurfaceTest, AnOfferWritesEveryNewKindAndReadsBackTheSame) {
  Offer offer;
  offer.price = 250;
  offer.sale = true;
  offer.colour.r = 255;
  offer.colour.b = 16;
  auto gloss = std::make_shared<Gloss>();
  gloss->shine = 0.75;
  offer.paint = gloss;
  offer.palette.resize(1);
  offer.palette[0].g = 1;
  offer.starts = {2024, 3, 5, 7, 8, 9, 0};
  // 26 hours carry over into a day, so this is written as "1.02:03:04.5000000": one day, two
  // hours, and seven digits of fraction.
  offer.lasts = 26h + 3min + 4s + 500ms;
  // Characters are written as their code, here 233, not as text.
  offer.symbol = u'\u00e9';
  offer.counts = {1, 2, 3};
  offer.grid[1][2] = 0.5f;
  offer.pairs = {{{1, 2}, {3, 4}}};

  const std::string json = Json::SerializeToString(offer);
  EXPECT_EQ(json,
            R"({"p":250,"s":"true","colour":{"hex":"#ff0010"},"paint":{"core_InstanceType":"Tests.Gloss","shine%":"75"},)"
            R"("palette":[{"hex":"#000100"}],"starts":"2024-03-05T07:08:09","lasts":"1.02:03:04.5000000","symbol":233,)"
            R"("counts":[1,2,3],"grid":[[0,0,0],[0,0,0.5]],"pairs":[[1,2],[3,4]],"none":[]})");

  auto read = Json::DeserializeFromString<Offer>(json);
  ASSERT_TRUE(read.has_value());
  // Offer has no equality operator; writing the copy again and comparing the texts covers all
  // registered fields at once.
  EXPECT_EQ(Json::SerializeToString(*read), json);
  // Must be an ASSERT, because the static_cast below is valid only if the object really is a
  // Gloss.
  ASSERT_NE(dynamic_cast<Gloss*>(read->paint.get()), nullptr);
  EXPECT_DOUBLE_EQ(static_cast<Gloss&>(*read->paint).shine, 0.75);
  EXPECT_EQ(log_.Count(Engine::LogKind::Error), 0u);
}

TEST_F(JsonSurfaceTest, FixedArraysReadByElementIndexAndKeepTheirSize) {
  // Covers sizes that don't match: "counts" is too short, so the rest stays 0; the first grid row
  // has a fourth element with no place to go; "none" can hold nothing. "pairs" is an object whose
  // keys serve as indexes, so only pairs[1][0] is set.
  auto read = Json::DeserializeFromString<Offer>(R"({"counts":[7],"grid":[[1,2,3,4],[5]],"pairs":{"1":{"0":9}},"none":[1]})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->counts, (std::array<std::int32_t, 3>{7, 0, 0}));
  EXPECT_FLOAT_EQ(read->grid[0][2], 3.0f);
  EXPECT_FLOAT_EQ(read->grid[1][0], 5.0f);
  EXPECT_FLOAT_EQ(read->grid[1][1], 0.0f);
  EXPECT_EQ(read->pairs[1][0], 9);
  EXPECT_EQ(read->pairs[0][0], 0);
}

TEST(JsonTimeTest, DateTimesAndTimeSpansAreWrittenInTheInvariantForms) {
  struct Span {
    std::chrono::nanoseconds span;
    const char* text;
  };
  // The seventh fraction digit stands for 100 ns, so 99 ns disappears while 100 ns shows as a
  // final 1. Days appear only when there are some, and one minus sign covers the whole span: 49 h
  // and 1 ms is two days, one hour and .0010000.
  const Span spans[] = {{0s, "\"00:00:00\""},
                        {1500ms, "\"00:00:01.5000000\""},
                        {25h, "\"1.01:00:00\""},
                        {-90s, "\"-00:01:30\""},
                        {100ns, "\"00:00:00.0000001\""},
                        {99ns, "\"00:00:00\""},
                        {-(49h + 1ms), "\"-2.01:00:00.0010000\""}};
  for (const Span& c : spans) EXPECT_EQ(Json::SerializeToString(c.span), c.text) << c.text;
  // The year is padded to four digits, and the 999 ms are dropped without rounding the seconds up
  // to 59.
  EXPECT_EQ(Json::SerializeToString(::Engine::Clock::CalendarTime{7, 12, 31, 23, 59, 58, 999}), "\"0007-12-31T23:59:58\"");
}

TEST(JsonTimeTest, InvariantDateTimeFormsReadAndOthersFail) {
  LogCapture log;
  struct Case {
    const char* text;
    bool reads;
    ::Engine::Clock::CalendarTime time;
  };
  // Slashes mean month first, so 03/05/2024 is the fifth of March, while the dotted form is
  // refused. A fraction of .25 is 250 ms. Outer spaces, single-digit months and missing seconds
  // are accepted; impossible days, hour 24 and trailing words are not.
  const Case cases[] = {
      {"2024-03-05T07:08:09", true, {2024, 3, 5, 7, 8, 9, 0}},
      {" 2024-03-05 07:08 ", true, {2024, 3, 5, 7, 8, 0, 0}},
      {"2024-3-5", true, {2024, 3, 5, 0, 0, 0, 0}},
      {"2024-03-05T07:08:09.25", true, {2024, 3, 5, 7, 8, 9, 250}},
      {"03/05/2024 07:08:09", true, {2024, 3, 5, 7, 8, 9, 0}},
      {"2024-02-30", false, {}},
      {"2024-03-05T24:00:00", false, {}},
      {"05.03.2024", false, {}},
      {"2024-03-05T07:08:09 and more", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    ::Engine::Clock::CalendarTime time{1, 1, 1, 1, 1, 1, 1};
    ReadLeaf(time, c.text, JsonObjectType::String, "when");
    // A failed read must reset the target to the default time, not leave the ones it started with.
    const auto expected = c.reads ? c.time : ::Engine::Clock::CalendarTime{};
    EXPECT_EQ(std::tie(time.year, time.month, time.day, time.hour, time.minute, time.second, time.millisecond),
              std::tie(expected.year, expected.month, expected.day, expected.hour, expected.minute, expected.second,
                       expected.millisecond));
    // Checked in both directions: the error has to appear for a bad text and must be absent for a
    // good one.
    EXPECT_EQ(log.Contains(Engine::LogKind::Error, "Can't parse and match type for field: when"), !c.reads);
  }
}

TEST(JsonTimeTest, AZoneIsReadAsTheSameMomentOnTheLocalClock) {
  ::Engine::Clock::CalendarTime time{};
  ReadLeaf(time, "2024-03-05T07:08:09+02:00", JsonObjectType::String, "when");
  // 07:08:09 at two hours ahead of UTC is 05:08:09 UTC. The expectation goes through LocalTime, so
  // the test doesn't depend on the time zone of the machine running it.
  const auto utc = std::chrono::sys_days{std::chrono::year(2024) / 3 / 5} + 5h + 8min + 9s;
  const auto local = ::Engine::Clock::LocalTime(std::chrono::time_point_cast<::Engine::Clock::WallTime::duration>(utc));
  EXPECT_EQ(std::tie(time.year, time.month, time.day, time.hour, time.minute), std::tie(local.year, local.month, local.day, local.hour, local.minute));

  ::Engine::Clock::WallTime wall{};
  ReadLeaf(wall, "2024-03-05T07:08:09Z", JsonObjectType::String, "when");
  // Without the offset the same clock reading is 07:08:09 UTC, two hours later than utc.
  EXPECT_EQ(std::chrono::floor<std::chrono::seconds>(wall), std::chrono::time_point_cast<std::chrono::seconds>(utc + 2h));
  // A wall time is written as local clock time, so the expected text is built from the same
  // conversion.
  EXPECT_EQ(Json::SerializeToString(wall), "\"" + [&] {
    std::string text;
    Time::WriteDateTime(::Engine::Clock::LocalTime(wall), text);
    return text;
  }() + "\"");
}

TEST(JsonTimeTest, TimeSpanFormsRead) {
  LogCapture log;
  struct Case {
    const char* text;
    bool reads;
    std::chrono::milliseconds span;
  };
  // A lone number counts days, so "5" is 120 hours, and two parts are hours and minutes. The day
  // may be set off by a dot or a colon. Hours stop at 23 and minutes at 59, which is why "24:00"
  // and "01:60" fail.
  const Case cases[] = {{"5", true, 120h},
                        {"01:02", true, 1h + 2min},
                        {"01:02:03", true, 1h + 2min + 3s},
                        {" -1.02:03:04.5 ", true, -(26h + 3min + 4s + 500ms)},
                        {"1:02:03:04", true, 26h + 3min + 4s},
                        {"00:00:00.0010000", true, 1ms},
                        {"24:00", false, 0ms},
                        {"01:60", false, 0ms},
                        {"1.2.3", false, 0ms},
                        {"soon", false, 0ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    std::chrono::milliseconds span{42};
    ReadLeaf(span, c.text, JsonObjectType::String, "span");
    EXPECT_EQ(span, c.span);
    EXPECT_EQ(log.Contains(Engine::LogKind::Error, "Can't parse and match type for field: span"), !c.reads);
  }
}

TEST(JsonCharacterTest, OneCharacterOrItsDecimalCode) {
  LogCapture log;
  struct Case {
    const char* text;
    char16_t unit;
    char32_t point;
    bool unitFails;
  };
  // A single character is taken as itself and only a longer text as a decimal code, so "65" gives
  // A. What counts is characters, not bytes: the two bytes C3 A9 are one character. Codes above
  // 65535, such as 70000, fit char32_t but fail for char16_t and leave it 0.
  const Case cases[] = {{"A", u'A', U'A', false},
                        {"5", u'5', U'5', false},  // one character, not the code 5
                        {"65", u'A', U'A', false},
                        {"\xC3\xA9", 0xE9, 0xE9, false},
                        {"\xF0\x9F\x98\x80", 0, 0x1F600, true},  // two UTF-16 units
                        {"70000", 0, 70000, true},
                        {"AB", 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log.Clear();
    char16_t unit = u'x';
    ReadLeaf(unit, c.text, JsonObjectType::String, "unit");
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(log.Contains(Engine::LogKind::Error, "Can't parse and match type for field: unit"), c.unitFails);
    char32_t point = U'x';
    ReadLeaf(point, c.text, JsonObjectType::String, "point");
    EXPECT_EQ(point, c.point);
  }
  EXPECT_EQ(Json::SerializeToString(u'A'), "65");
}

TEST_F(JsonSurfaceTest, ATextWithoutAnObjectIsLoggedAndGivesNone) {
  // Nothing, only white space, a bare number, and members without their opening brace.
  for (const char* text : {"", "   \n", "12", "\"a\":1}"}) {
    SCOPED_TRACE(text);
    log_.Clear();
    EXPECT_FALSE(Json::DeserializeFromString<Offer>(text).has_value());
    EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Can't deserialize as object"));
    EXPECT_EQ(Json::DeserializeFromString(*TypeRegistry::Global().Find<Offer>(), text), nullptr);
  }
  // The loop above left its last error in the capture, which would spoil the check at the end.
  log_.Clear();
  auto offer = Json::DeserializeFromString(*TypeRegistry::Global().Find<Offer>(), R"( {"p": 7})");
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(static_cast<Offer*>(offer.get())->price, 7);
  EXPECT_FALSE(log_.Contains(Engine::LogKind::Error, "Can't deserialize as object"));
}

TEST_F(JsonSurfaceTest, HttpContentCarriesTheCompactTextInItsEncoding) {
  struct Case {
    TextEncoding encoding;
    std::string body;
    const char* contentType;
  };
  const std::string text = "\"\xC3\xA9\xF0\x9F\x98\x80\"";  // é and a letter outside the basic plane, in quotes
  // The UTF-16 bodies need an explicit length of 10, since a plain literal would end at its first
  // zero byte. The second character becomes the surrogate pair D83D DE00, so five units make ten
  // bytes, with no byte order mark. ASCII replaces each character, not each byte, with one
  // question mark.
  const Case cases[] = {
      {TextEncoding::Utf8, text, "application/json; charset=utf-8"},
      {TextEncoding::Utf16LittleEndian, std::string("\"\0\xE9\0\x3D\xD8\x00\xDE\"\0", 10), "application/json; charset=utf-16"},
      {TextEncoding::Utf16BigEndian, std::string("\0\"\0\xE9\xD8\x3D\xDE\x00\0\"", 10), "application/json; charset=utf-16BE"},
      {TextEncoding::Ascii, "\"??\"", "application/json; charset=us-ascii"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contentType);
    JsonHttpContent content(std::string("\xC3\xA9\xF0\x9F\x98\x80"), c.encoding);
    EXPECT_EQ(content.JsonText(), text);
    EXPECT_EQ(content.Body(), c.body);
    EXPECT_EQ(content.MediaType(), "application/json");
    EXPECT_EQ(content.ContentType(), c.contentType);
  }
  Offer offer;
  offer.price = 3;
  // With no encoding given, the content is UTF-8, as the header check below shows.
  JsonHttpContent content(offer);
  ::Engine::HttpRequest request = content.ToPostRequest("https://promo.example.invalid/api/queue");
  EXPECT_EQ(request.method, ::Engine::HttpMethod::Post);
  EXPECT_EQ(request.body, Json::SerializeToString(offer));
  EXPECT_EQ(request.headers.Get("Content-Type").value_or(""), "application/json; charset=utf-8");
}

TEST_F(JsonSurfaceTest, APayloadIsCompactJsonPostedInTheBody) {
  Offer offer;
  offer.price = 9;
  const JsonPayload payload = JsonPayload::CreatePostFromObject(offer);
  EXPECT_EQ(payload.Payload(), Json::SerializeToString(offer));
  const std::vector<std::uint8_t> bytes = payload.BinaryData();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), payload.Payload());
  // Unlike JsonHttpContent, the payload names no charset.
  EXPECT_EQ(payload.ContentType(), "application/json");
  EXPECT_EQ(payload.DefaultMethod(), "POST");
  EXPECT_FALSE(payload.AttachToUri());
}

}  // namespace
}  // namespace Velmora::Serialization::Json
