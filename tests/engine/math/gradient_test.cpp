/*
 * Checks colour gradients, which keep colour keys and alpha keys in separate lists and evaluate
 * each on its own. RedToBlue supplies the gradient for the mode cases and the JSON round trip, and
 * the remaining checks cover absent keys and partial JSON.
 */
#include "engine/math/gradient.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Engine {
namespace {

void ExpectColorNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

Gradient RedToBlue(GradientMode mode) {
  // Colour keys sit at 0.2 and 0.8 but alpha keys at 0 and 1, so using one list's times for the
  // other would show.
  return Gradient({{Color::Red(), 0.2f}, {Color::Blue(), 0.8f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}}, mode);
}

TEST(GradientTest, BlendAndFixedModes) {
  struct Case {
    GradientMode mode;
    float time;
    Color expected;
  };
  // Blend at 0.35 is (0.35 - 0.2) / 0.6 = 0.25 of the way to blue, with alpha 1 - 0.35 = 0.65.
  // Fixed takes the first key at or after the time: 0.2 is still red, 0.21 is blue, and alpha is 0
  // as soon as time passes 0. Beyond the last key, that key holds.
  const Case cases[] = {
      {GradientMode::Blend, 0.0f, {1, 0, 0, 1}},     {GradientMode::Blend, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
      {GradientMode::Blend, 1.0f, {0, 0, 1, 0}},     {GradientMode::Blend, -3.0f, {1, 0, 0, 1}},
      {GradientMode::Blend, 0.35f, {0.75f, 0, 0.25f, 0.65f}},
      {GradientMode::Fixed, 0.2f, {1, 0, 0, 0}},     {GradientMode::Fixed, 0.21f, {0, 0, 1, 0}},
      {GradientMode::Fixed, 0.1f, {1, 0, 0, 0}},     {GradientMode::Fixed, 0.0f, {1, 0, 0, 1}},
      {GradientMode::Fixed, 0.9f, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.mode == GradientMode::Fixed ? "fixed" : "blend") << " at " << c.time);
    ExpectColorNear(RedToBlue(c.mode).Evaluate(c.time), c.expected);
  }
}

TEST(GradientTest, MissingKeysReadWhiteAndOpaque) {
  ExpectColorNear(Gradient().Evaluate(0.5f), Color::White());
  ExpectColorNear(Gradient({{Color::Green(), 0.5f}}, {}).Evaluate(0.1f), Color::Green());
  ExpectColorNear(Gradient({}, {{0.25f, 0.0f}}).Evaluate(0.9f), Color(1, 1, 1, 0.25f));
}

TEST(GradientTest, JsonRoundTripAndDefaults) {
  Gradient gradient = RedToBlue(GradientMode::Fixed);
  nlohmann::json json = gradient;
  EXPECT_EQ(json.get<Gradient>(), gradient);

  // The keys are out of order, the second has no time and reads as 0, and its missing green and
  // blue read as 0. Without alpha keys the result is opaque.
  auto parsed = nlohmann::json::parse(R"({"colorKeys": [{"color": [0, 1, 0], "time": 1}, {"color": {"r": 1}}]})")
                    .get<Gradient>();
  EXPECT_EQ(parsed.Mode(), GradientMode::Blend);
  ExpectColorNear(parsed.Evaluate(0), Color(1, 0, 0, 1));
  ExpectColorNear(parsed.Evaluate(1), Color(0, 1, 0, 1));
  EXPECT_THROW(nlohmann::json::parse(R"({"colorKeys": [{"color": [1, 2]}]})").get<Gradient>(),
               nlohmann::json::exception);
}

}  // namespace
}  // namespace Engine
