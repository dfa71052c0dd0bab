/*
 * Compares curve evaluation with values worked out by hand, then checks the rules for editing keys
 * and the JSON form. Keys in braces are time, value, in tangent and out tangent, with tangents
 * given as slopes. The evaluation tests build a curve from such keys or from a factory, and
 * sampling outside the key range shows how a curve continues past its ends.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"

namespace Engine {
namespace {

struct Sample {
  float time, value;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
  // The streamed time tells which sample failed, as the samples all report from this one line.
  for (const auto& s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.value, 1e-4f) << "at " << s.time;
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  ExpectSamples(AnimationCurve(), {{-1, 0}, {0, 0}, {5, 0}});
  // With a single key there is no segment to shape, so the tangents of 3 have no effect and 7 is
  // read everywhere.
  AnimationCurve one({{2, 7, 3, 3}});
  ExpectSamples(one, {{-10, 7}, {2, 7}, {10, 7}});
}

TEST(AnimationCurveTest, FactoriesMatchTheirShapes) {
  ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4), {{0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}, {-1, 0}});
  ExpectSamples(AnimationCurve::Constant(0, 1, 3), {{0, 3}, {0.3f, 3}, {1, 3}});
  // Smoothstep: flat ends, half way at the middle, a quarter-time value of 0.15625.
  ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1), {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}});
  // Degenerate span: no division by zero.
  EXPECT_FALSE(std::isnan(AnimationCurve::Linear(1, 0, 1, 5).Evaluate(1)));
}

TEST(AnimationCurveTest, HermiteUsesTangentsPerUnitOfTime) {
  // Over a span of 2 with slope-1 tangents the line y = t is reproduced exactly.
  AnimationCurve line({{0, 0, 1, 1}, {2, 2, 1, 1}});
  // At time 0.5 the segment fraction is 0.25: the end value adds 0.3125 and the tangents, scaled
  // by the span of 2, add 0.1875, giving 0.5. Unscaled tangents would give 0.40625.
  ExpectSamples(line, {{0.5f, 0.5f}, {1, 1}, {1.5f, 1.5f}});
  // Three keys: the middle key is hit exactly and segments join there.
  AnimationCurve bump({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  ExpectSamples(bump, {{1, 1}, {0.5f, 0.5f}, {1.5f, 0.5f}});
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheLeftValue) {
  // An infinite out tangent turns the segment into a step, so 0.99 still reads 1 and the jump to 5
  // comes at time 1. Fed into the cubic formula, infinity would not give a finite value.
  AnimationCurve step({{0, 1, 0, Mathf::Infinity}, {1, 5, 0, 0}});
  ExpectSamples(step, {{0, 1}, {0.99f, 1}, {1, 5}});
}

TEST(AnimationCurveTest, WrapModes) {
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  struct Case {
    WrapMode mode;
    float time, value;
  };
  // Ping-pong repeats every 2 here: 1.25 is on the way back and reads 0.75, while 2.25 is rising
  // again and reads 0.25. Loop wraps -0.25 up to 0.75.
  const Case cases[] = {
      {WrapMode::Clamp, 1.5f, 1},      {WrapMode::Clamp, -0.5f, 0},  {WrapMode::Loop, 1.25f, 0.25f},
      {WrapMode::Loop, -0.25f, 0.75f}, {WrapMode::Loop, 3.5f, 0.5f}, {WrapMode::PingPong, 1.25f, 0.75f},
      {WrapMode::PingPong, 2.25f, 0.25f}, {WrapMode::PingPong, -0.25f, 0.25f},
  };
  for (const auto& c : cases) {
    curve.SetPreWrapMode(c.mode);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f) << static_cast<int>(c.mode) << " at " << c.time;
  }
}

TEST(AnimationCurveTest, KeysStaySortedAndTimesUnique) {
  AnimationCurve curve;
  // AddKey returns the index where the key lands. Time 0 goes in front of time 1 and also gets
  // index 0, 0.5 lands between them at 1, and a time already taken yields -1 and adds no key.
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
  EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[2].value, 10);
  curve.RemoveKey(7);  // out of range: ignored
  curve.RemoveKey(1);
  EXPECT_EQ(curve.Length(), 2);
}

TEST(AnimationCurveTest, JsonRoundTripAndPartialForms) {
  AnimationCurve curve({{0, 1, 0, 2}, {3, 4, -1, 0}});
  curve.SetPostWrapMode(WrapMode::PingPong);
  nlohmann::json json = curve;
  EXPECT_EQ(json.get<AnimationCurve>(), curve);

  // Bare key arrays, unsorted keys, missing fields and the step tangent spelling.
  auto parsed = nlohmann::json::parse(R"([{"time": 1, "value": 2}, {"value": 5, "outTangent": "Infinity"}])")
                    .get<AnimationCurve>();
  // The second entry has no time and reads as 0, so it sorts to the front. Its infinite out
  // tangent then holds 5 up to the next key.
  ASSERT_EQ(parsed.Length(), 2);
  EXPECT_EQ(parsed.Keys()[0].time, 0);
  EXPECT_TRUE(std::isinf(parsed.Keys()[0].outTangent));
  EXPECT_EQ(parsed.Evaluate(0.5f), 5);

  EXPECT_THROW(nlohmann::json::parse(R"({"keys": [], "postWrapMode": "Sideways"})").get<AnimationCurve>(),
               nlohmann::json::exception);
}

}  // namespace
}  // namespace Engine
