/*
 * Checks how JSON files in the resources folder become typed config records. ENGINE_CONFIG_FIELDS
 * names the fields of a struct for reading and writing; a test writes a file through the fixture,
 * loads it by a path without extension, and compares both the fields and the console entries. Load
 * hands back a usable record in all these cases: an absent or wrongly typed field keeps its
 * initializer's value, and a file that is unusable as a whole gives a record of defaults.
 */
#include "engine/resources/config_assets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "tests/engine/resources/resource_fixture.h"

namespace Engine {
namespace {

using testing::HasSubstr;

// Nested in AdsRules to show that defaults are kept member by member one level down, too.
struct Pacing {
  int interval = 30;
  bool enabled = true;
};
// Fields are listed by name, so a new member takes part in loading only once it is added here.
ENGINE_CONFIG_FIELDS(Pacing, interval, enabled)

struct AdsRules {
  // The members cover text, number, list, nested record, curve and gradient; their initializers
  // are the defaults the tests compare against.
  std::string placement = "main";
  float delay = 1.5f;
  std::vector<int> levels = {1, 2};
  Pacing pacing;
  AnimationCurve scale = AnimationCurve::Linear(0, 0, 1, 1);
  Gradient tint;
};
ENGINE_CONFIG_FIELDS(AdsRules, placement, delay, levels, pacing, scale, tint)

class ConfigAssetsTest : public Testing::ResourceFixture {};

// Merging reaches into the nested record: enabled turns false while interval, absent from the
// file, stays 30. The unknown key is ignored without a log entry.
TEST_F(ConfigAssetsTest, MissingFieldsKeepTheirDefaults) {
  Write("Configs/Ads.json", R"({"delay": 4, "pacing": {"enabled": false}, "unknown": 1})");
  auto rules = ConfigAssets::Load<AdsRules>("Configs/Ads");
  EXPECT_EQ(rules.placement, "main");
  EXPECT_EQ(rules.delay, 4.0f);
  EXPECT_EQ(rules.levels, (std::vector<int>{1, 2}));
  EXPECT_EQ(rules.pacing.interval, 30);
  EXPECT_FALSE(rules.pacing.enabled);
  EXPECT_EQ(rules.scale.Evaluate(0.5f), 0.5f);
  EXPECT_TRUE(Logs().empty());
}

TEST_F(ConfigAssetsTest, CurvesAndGradientsAreRead) {
  Write("Configs/Ads.json", R"({
    "scale": {"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 2}]},
    "tint": {"colorKeys": [{"color": [0, 0, 1], "time": 0}]}
  })");
  auto rules = ConfigAssets::Load<AdsRules>("Configs/Ads");
  // Both keys hold 2, so a sample between them reads 2, where the default curve would give 0.3.
  EXPECT_EQ(rules.scale.Evaluate(0.3f), 2.0f);
  // A single key colours the whole gradient, even away from its own time 0.
  EXPECT_EQ(rules.tint.Evaluate(0.7f), Color::Blue());
}

TEST_F(ConfigAssetsTest, WrongTypedFieldsAreLoggedAndKeepTheirDefaults) {
  struct Case {
    const char* json;
    const char* field;
  };
  // Types are matched strictly: null does not count as absent, 2.5 is not cut to an integer, and
  // numbers and booleans do not convert into each other. One bad element rejects the whole list,
  // so levels stays {1, 2}, while a bad member of pacing is reported under its own name.
  const Case cases[] = {
      {R"({"delay": "soon", "placement": "shop"})", "delay"},
      {R"({"levels": [1, "two"], "placement": "shop"})", "levels"},
      {R"({"pacing": {"interval": true}, "placement": "shop"})", "interval"},
      {R"({"pacing": 5, "placement": "shop"})", "pacing"},
      {R"({"scale": {"postWrapMode": "Sideways"}, "placement": "shop"})", "scale"},
      {R"({"delay": null, "placement": "shop"})", "delay"},
      {R"({"pacing": {"interval": 2.5}, "placement": "shop"})", "interval"},
      {R"({"pacing": {"enabled": 0}, "placement": "shop"})", "enabled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Write("Configs/Ads.json", c.json);
    // Entries pile up over the cases, so the count before the load is needed to show that it added
    // exactly one.
    auto before = Logs().size();
    auto rules = ConfigAssets::Load<AdsRules>("Configs/Ads");
    AdsRules defaults;
    EXPECT_EQ(rules.placement, "shop");  // the good field still arrives
    EXPECT_EQ(rules.delay, defaults.delay);
    EXPECT_EQ(rules.levels, defaults.levels);
    EXPECT_EQ(rules.pacing.interval, defaults.pacing.interval);
    EXPECT_EQ(rules.pacing.enabled, defaults.pacing.enabled);
    EXPECT_EQ(rules.scale, defaults.scale);
    auto logs = Logs();
    ASSERT_EQ(logs.size(), before + 1);
    EXPECT_EQ(logs.back().kind, LogKind::Warning);
    EXPECT_THAT(logs.back().message, HasSubstr("\"Configs/Ads\""));
    EXPECT_THAT(logs.back().message, HasSubstr(std::string("\"") + c.field + "\""));
  }
}

// A file that fails as a whole logs an error, where a single bad field only logs a warning.
TEST_F(ConfigAssetsTest, UnusableFilesGiveDefaults) {
  struct Case {
    const char* content;  // nullptr: no file at all
    const char* reason;
  };
  const Case cases[] = {
      {nullptr, "resource not found"},
      {"{\"delay\": ", "not valid JSON"},
      {"[1, 2, 3]", "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    // Clears the previous case's file so that the nullptr case finds none; removing a file that
    // does not exist is not an error.
    std::filesystem::remove(root / "Configs/Ads.json");
    if (c.content != nullptr) Write("Configs/Ads.json", c.content);
    auto before = Logs().size();
    auto rules = ConfigAssets::Load<AdsRules>("Configs/Ads");
    EXPECT_EQ(rules.delay, 1.5f);
    EXPECT_EQ(rules.placement, "main");
    auto logs = Logs();
    ASSERT_EQ(logs.size(), before + 1);
    EXPECT_EQ(logs.back().kind, LogKind::Error);
    EXPECT_THAT(logs.back().message, HasSubstr("Config asset \"Configs/Ads\""));
    EXPECT_THAT(logs.back().message, HasSubstr(c.reason));
  }
}

// Comparing the untouched curve as well shows that curves are written in the same form in which
// they are read.
TEST_F(ConfigAssetsTest, WrittenRecordsReadBackTheSame) {
  AdsRules rules;
  rules.placement = "garage";
  rules.pacing.interval = 90;
  rules.levels = {7};
  Write("Configs/Copy.json", nlohmann::json(rules).dump());
  auto read = ConfigAssets::Load<AdsRules>("Configs/Copy");
  EXPECT_EQ(read.placement, "garage");
  EXPECT_EQ(read.pacing.interval, 90);
  EXPECT_EQ(read.levels, (std::vector<int>{7}));
  EXPECT_EQ(read.scale, rules.scale);
}

}  // namespace
}  // namespace Engine
