/*
 * Covers mapping between C++ records and JSON through the type registry. Types are registered once
 * with their fields, then Json::SerializeToString writes a value and Json::DeserializeFromString
 * builds one back. Some bad input, such as a number that does not parse, is logged and the read
 * goes on, while an unknown enumeration name, an unbuildable type or a duplicate map key raises
 * ArgumentException. Tests therefore check both the returned values and the captured log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/reflection/type_builder.h"
#include "framework/core/serialization/json/json.h"
#include "tests/framework/core/log_capture.h"

namespace Velmora::Serialization::Json {
namespace {

using Testing::LogCapture;

// Blue is 7 and not 2, so a mix-up of an enumerator's position with its value would show.
enum class Tint : std::int32_t { Red = 0, Green = 1, Blue = 7 };

struct IShape {
  virtual ~IShape() = default;
  virtual double Area() const = 0;
};
struct Square : IShape {
  double side = 1;
  double Area() const override { return side * side; }
};
struct Circle : IShape {
  double radius = 1;
  double Area() const override { return 3 * radius * radius; }
};
// Implements nothing the fields declare: a name outside text may give, never to be built.
struct Intruder {
  // Counts constructions, so a test can prove that no Intruder was built even for a moment and
  // then discarded.
  static inline int created = 0;
  Intruder() { ++created; }
};

struct Inner {
  std::string label = "inner";
  std::vector<int> values;
};

// Has one member for each kind of field the mapping supports. The initial values matter, since a
// key missing from the JSON leaves them in place.
struct Sample {
  std::string text = "default";
  bool flag = false;
  std::int32_t count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float ratio = 0;
  double precise = 0;
  Tint tint = Tint::Red;
  Tint namedTint = Tint::Red;
  std::optional<std::int32_t> maybe;
  Inner inner;
  std::vector<std::string> names;
  std::map<std::string, std::int32_t> scores;
  std::map<std::int32_t, Inner> byId;
  std::shared_ptr<IShape> shape;
  std::vector<std::shared_ptr<IShape>> shapes;
  std::int32_t renamed = 0;
};

struct Base {
  std::int32_t baseValue = 1;
};
struct Derived : Base {
  std::int32_t ownValue = 2;
};

// Called before every test, but the registry is global. Finding Sample stands for the whole set
// being registered, so a later call returns at once.
void RegisterTestTypes() {
  TypeRegistry& registry = TypeRegistry::Global();
  if (registry.Find<Sample>() != nullptr) return;
  registry.Add<Tint>("Tests.Tint").Value("Red", Tint::Red).Value("Green", Tint::Green).Value("Blue", Tint::Blue);
  registry.Add<IShape>("Tests.IShape").Interface();
  registry.Add<Square>("Tests.Square").Base<IShape>().Field("side", &Square::side);
  registry.Add<Circle>("Tests.Circle").Base<IShape>().Field("radius", &Circle::radius).FormerlyKnownAs("Tests.OldCircle");
  registry.Add<Intruder>("Tests.Intruder");
  registry.Add<Inner>("Tests.Inner").Field("label", &Inner::label).Field("values", &Inner::values);
  // Fields are written in the order listed here, which the exact text in the round-trip test
  // relies on. With asString, namedTint is written as "Green" where tint is written as 7, and the
  // alias makes "r" the key for renamed.
  registry.Add<Sample>("Tests.Sample")
      .Field("text", &Sample::text)
      .Field("flag", &Sample::flag)
      .Field("count", &Sample::count)
      .Field("small", &Sample::small)
      .Field("big", &Sample::big)
      .Field("ratio", &Sample::ratio)
      .Field("precise", &Sample::precise)
      .Field("tint", &Sample::tint)
      .Field("namedTint", &Sample::namedTint, {.asString = true})
      .Field("maybe", &Sample::maybe)
      .Field("inner", &Sample::inner)
      .Field("names", &Sample::names)
      .Field("scores", &Sample::scores)
      .Field("byId", &Sample::byId)
      .Field("shape", &Sample::shape)
      .Field("shapes", &Sample::shapes)
      .Field("renamed", &Sample::renamed, {.alias = "r"});
  registry.Add<Base>("Tests.Base").Field("baseValue", &Base::baseValue);
  registry.Add<Derived>("Tests.Derived").Base<Base>().Field("ownValue", &Derived::ownValue);
}

class JsonRecordTest : public testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  LogCapture log_;
};

TEST_F(JsonRecordTest, RecordRoundTripsEveryFieldKind) {
  Sample sample;
  sample.text = "a \"quoted\" text";
  sample.flag = true;
  sample.count = -42;
  sample.small = 200;
  // One beyond 2^53 in magnitude, which a double cannot represent, so a detour through floating
  // point would change the last digit.
  sample.big = -9007199254740993;
  sample.ratio = 0.1f;
  sample.precise = 0.1;
  sample.tint = Tint::Blue;
  sample.namedTint = Tint::Green;
  sample.maybe = 5;
  sample.inner = {"x", {1, 2}};
  sample.names = {"a", "b"};
  sample.scores = {{"p", 1}, {"q", 2}};
  sample.byId = {{3, {"three", {}}}};
  auto square = std::make_shared<Square>();
  square->side = 2;
  sample.shape = square;
  // The same square also sits in shape. JSON has no notion of sharing here, so it is written in
  // full in both places.
  sample.shapes = {std::make_shared<Circle>(), square};
  sample.renamed = 9;

  const std::string json = Json::SerializeToString(sample);
  // Unlike a rewritten property tree, a record keeps its field order: the leaf "r" comes last,
  // after objects and arrays. Fields declared as IShape carry core_InstanceType, as the reader
  // could not otherwise tell which class to build.
  EXPECT_EQ(json,
            R"({"text":"a \"quoted\" text","flag":true,"count":-42,"small":200,"big":-9007199254740993,"ratio":0.1,)"
            R"("precise":0.1,"tint":7,"namedTint":"Green","maybe":5,"inner":{"label":"x","values":[1,2]},)"
            R"("names":["a","b"],"scores":{"p":1,"q":2},"byId":{"3":{"label":"three","values":[]}},)"
            R"("shape":{"core_InstanceType":"Tests.Square","side":2},)"
            R"("shapes":[{"core_InstanceType":"Tests.Circle","radius":1},{"core_InstanceType":"Tests.Square","side":2}],)"
            R"("r":9})");

  auto read = Json::DeserializeFromString<Sample>(json);
  ASSERT_TRUE(read.has_value());
  // Serializing again compares every field at once without needing an equality operator on Sample.
  EXPECT_EQ(Json::SerializeToString(*read), json);
  EXPECT_NE(dynamic_cast<Square*>(read->shape.get()), nullptr);
  EXPECT_DOUBLE_EQ(read->shape->Area(), 4);
  EXPECT_NE(dynamic_cast<Circle*>(read->shapes[0].get()), nullptr);
  EXPECT_EQ(log_.Count(Engine::LogKind::Error), 0u);
}

TEST_F(JsonRecordTest, RealsUseTheInvariantGeneralForm) {
  struct Case {
    float single;
    const char* text;
  };
  // A float gets at most 7 significant digits, so 3.14159274 becomes 3.141593. The exponent form
  // starts at 1E+07 on the large side and at 1E-05 on the small side, and its exponent has at
  // least two digits.
  const Case cases[] = {{0.1f, "0.1"},         {1e-7f, "1E-07"},        {1234567.f, "1234567"}, {10000000.f, "1E+07"},
                        {-0.5f, "-0.5"},       {0.0001f, "0.0001"},     {0.00001f, "1E-05"},    {3.14159274f, "3.141593"},
                        {100.f, "100"},        {1.5e20f, "1.5E+20"}};
  for (const Case& c : cases) EXPECT_EQ(Json::SerializeToString(c.single), c.text) << c.text;
  // A double gets at most 15 significant digits, which hides the rounding error in 0.1 + 0.2. It
  // also means that a double does not always read back bit for bit.
  EXPECT_EQ(Json::SerializeToString(0.1 + 0.2), "0.3");
  EXPECT_EQ(Json::SerializeToString(123456789012345678.0), "1.23456789012346E+17");
  // JSON has no literal for these values, so they are written as quoted strings.
  EXPECT_EQ(Json::SerializeToString(std::numeric_limits<double>::quiet_NaN()), "\"NaN\"");
  EXPECT_EQ(Json::SerializeToString(-std::numeric_limits<float>::infinity()), "\"-Infinity\"");
}

TEST_F(JsonRecordTest, LeafConversions) {
  struct Case {
    const char* json;
    std::int32_t count;
    float ratio;
    bool flag;
    bool logsFailure;
  };
  // Quoted numbers are accepted with outer spaces, a sign, an exponent or grouping commas. A
  // fraction or a value beyond 32 bits fails for count. Such a failure still yields a record, with
  // the field at 0 or false and an error in the log.
  const Case cases[] = {
      {R"({"count":" 12 ","ratio":"1,234.5","flag":"TRUE"})", 12, 1234.5f, true, false},
      {R"({"count":"+7","ratio":"-2e3","flag":"false"})", 7, -2000.f, false, false},
      {R"({"count":1.5})", 0, 0, false, true},
      {R"({"count":99999999999})", 0, 0, false, true},
      {R"({"ratio":"abc"})", 0, 0, false, true},
      {R"({"flag":"yes"})", 0, 0, false, true},
      {R"({"count":{"x":1}})", 0, 0, false, true},
  };
  for (const Case& c : cases) {
    log_.Clear();
    auto read = Json::DeserializeFromString<Sample>(c.json);
    ASSERT_TRUE(read.has_value()) << c.json;
    EXPECT_EQ(read->count, c.count) << c.json;
    EXPECT_FLOAT_EQ(read->ratio, c.ratio) << c.json;
    EXPECT_EQ(read->flag, c.flag) << c.json;
    // Compared with a flag instead of just expected, so the good rows also prove that nothing was
    // reported.
    EXPECT_EQ(log_.Contains(Engine::LogKind::Error, "Can't parse and match type for field: "), c.logsFailure) << c.json;
  }
}

TEST_F(JsonRecordTest, ConversionFailureNamesTheFieldAndValue) {
  // A list element has no field name, so the message uses its zero-based index, array[1], and
  // shows the offending object as compact JSON.
  Json::DeserializeFromString<Sample>(R"({"names":["a",{"b":1}],"count":"x"})");
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Can't parse and match type for field: count with value 'x'"));
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Can't parse and match type for field: array[1] with value '{\"b\":1}'"));
}

TEST_F(JsonRecordTest, EnumerationsReadFromNumberOrName) {
  // The asString option affects writing only: tint accepts a name and namedTint accepts a number.
  EXPECT_EQ(Json::DeserializeFromString<Sample>(R"({"tint":"Blue","namedTint":1})")->tint, Tint::Blue);
  EXPECT_EQ(Json::DeserializeFromString<Sample>(R"({"tint":"Blue","namedTint":1})")->namedTint, Tint::Green);
  EXPECT_EQ(Json::DeserializeFromString<Sample>(R"({"tint":7})")->tint, Tint::Blue);
  // Names are case-sensitive, and an unknown one throws instead of being logged like a bad number.
  EXPECT_THROW(Json::DeserializeFromString<Sample>(R"({"tint":"blue"})"), ArgumentException);
}

TEST_F(JsonRecordTest, NullAndMissingKeys) {
  auto read = Json::DeserializeFromString<Sample>(R"({"text":"null","maybe":null,"shape":null,"unknown":1,"inner":{}})");
  ASSERT_TRUE(read.has_value());
  // The quoted word "null" reads as an empty string, neither as the four letters nor as the
  // member's initial "default".
  EXPECT_EQ(read->text, "");
  EXPECT_FALSE(read->maybe.has_value());
  EXPECT_EQ(read->shape, nullptr);
  EXPECT_EQ(read->inner.label, "inner");  // a missing key keeps the code default
  EXPECT_EQ(read->count, 0);
  // An empty optional is written as an explicit null, not left out.
  EXPECT_EQ(Json::SerializeToString(Sample{}).find("\"maybe\":null") != std::string::npos, true);
}

TEST_F(JsonRecordTest, EmptyListsRoundTrip) {
  Sample sample;
  auto read = Json::DeserializeFromString<Sample>(Json::SerializeToString(sample));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->names.empty());
  EXPECT_TRUE(read->shapes.empty());
  EXPECT_NE(Json::SerializeToString(sample).find(R"("names":[])"), std::string::npos);
}

// The type name may carry a comma and a suffix, as in "Tests.OldCircle, Tests", and still
// resolves. The raw pointer is checked within the same expression because the record owning the
// shape is a temporary that dies at its end.
TEST_F(JsonRecordTest, InstanceTypeIsHonouredOnlyForARegisteredSubtype) {
  Intruder::created = 0;
  // A former name resolves; an unregistered name or an unrelated registered type falls back to
  // the declared type, which here is an interface and cannot be built.
  EXPECT_NE(dynamic_cast<Circle*>(
                Json::DeserializeFromString<Sample>(R"({"shape":{"core_InstanceType":"Tests.OldCircle, Tests","radius":2}})")
                    ->shape.get()),
            nullptr);
  EXPECT_THROW(Json::DeserializeFromString<Sample>(R"({"shape":{"core_InstanceType":"Tests.Intruder"}})"), ArgumentException);
  EXPECT_THROW(Json::DeserializeFromString<Sample>(R"({"shape":{"core_InstanceType":"No.Such.Type"}})"), ArgumentException);
  EXPECT_EQ(Intruder::created, 0);
}

TEST_F(JsonRecordTest, DictionaryKeysAreConvertedAndDuplicatesFail) {
  auto read = Json::DeserializeFromString<Sample>(R"({"byId":{"1":{"label":"one"},"2":{}}})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->byId.at(1).label, "one");
  EXPECT_EQ(read->byId.at(2).label, "inner");
  // "1" and "01" are different keys to the parser, so the clash appears only after both have been
  // converted to the integer 1.
  EXPECT_THROW(Json::DeserializeFromString<Sample>(R"({"byId":{"1":{},"01":{}}})"), ArgumentException);
}

TEST_F(JsonRecordTest, BaseFieldsFollowOwnFields) {
  Derived derived;
  EXPECT_EQ(Json::SerializeToString(derived), R"({"ownValue":2,"baseValue":1})");
  // The input lists the base field first, which shows that the order fixed for writing does not
  // matter for reading.
  auto read = Json::DeserializeFromString<Derived>(R"({"baseValue":5,"ownValue":6})");
  EXPECT_EQ(read->baseValue, 5);
  EXPECT_EQ(read->ownValue, 6);
}

TEST_F(JsonRecordTest, PrettyPrintedRecord) {
  Inner inner{"x", {1}};
  EXPECT_EQ(Json::SerializeToString(inner, true), "{\n\t\"label\": \"x\",\n\t\"values\": [\n\t\t1\n\t]\n}");
}

TEST_F(JsonRecordTest, PropertyTreeFieldsAndTopLevelTrees) {
  // With a property tree as the target type, the parsed tree itself is the result and no record
  // type is involved.
  auto tree = Json::DeserializeFromString<PropertyTreePtr>(R"({"a":[1,"b"]})");
  ASSERT_TRUE(tree.has_value());
  EXPECT_EQ(Json::SerializeToString(*tree), R"({"a":[1,"b"]})");
  // Must come before the null read below, since with throwing enabled that call would raise the
  // error instead of returning an empty optional.
  Exceptions::Deinitialize();  // before start-up the error is only logged
  EXPECT_FALSE(Json::DeserializeFromPropertyTree<Sample>(nullptr).has_value());
  EXPECT_TRUE(log_.Contains(Engine::LogKind::Error, "Exception has not been thrown! Property tree cannot be null"));
}

}  // namespace
}  // namespace Velmora::Serialization::Json
