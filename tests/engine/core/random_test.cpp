/*
 * Pins down the random generator: the exact state a seed produces, saving and restoring it, and
 * the bounds and spread of the draws. Most tests use a Generator of their own with a fixed seed,
 * so even the statistical checks give the same result on every run. The shared sequence behind the
 * static functions is touched only by the SeededScope test.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

namespace Engine {
namespace {

std::vector<std::uint32_t> Draw(Random::Generator& generator, int count) {
  std::vector<std::uint32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(generator.NextUInt());
  return values;
}

TEST(RandomTest, SeedFixesTheSequence) {
  // The first outputs for seed 0 pin the generator: a changed algorithm would move every seeded
  // choice saved games and rooms depend on.
  Random::Generator generator(0);
  // Each word is the one before times 1812433253 plus 1, modulo 2^32, starting from the seed: 0,
  // 1, 1812433254, 1900727103.
  EXPECT_EQ(generator.GetState(), (Random::State{0u, 1u, 1812433254u, 1900727103u}));
  Random::Generator again(0);
  EXPECT_EQ(Draw(generator, 8), Draw(again, 8));
  Random::Generator other(1);
  Random::Generator base(0);
  EXPECT_NE(Draw(other, 8), Draw(base, 8));
}

TEST(RandomTest, StateSaveAndRestoreRepeatsExactly) {
  Random::Generator generator(42);
  // Moves past the seeded state first, so that restoring is tested from the middle of a sequence.
  Draw(generator, 5);
  Random::State saved = generator.GetState();
  auto first = Draw(generator, 10);
  generator.SetState(saved);
  EXPECT_EQ(Draw(generator, 10), first);
}

TEST(RandomTest, AllZeroStateIsReplaced) {
  Random::Generator generator(7);
  // Shifts and exclusive-ors of zeros give only zeros, so this state would repeat 0 for ever; the
  // state of seed 0 takes its place.
  generator.SetState(Random::State{});
  EXPECT_EQ(generator.GetState(), Random::Generator(0).GetState());
  EXPECT_NE(generator.NextUInt(), generator.NextUInt());
}

TEST(RandomTest, SharedScopeRestoresTheSequence) {
  Random::InitState(99);
  Random::State before = Random::GetState();
  int seeded;
  {
    Random::SeededScope scope(1234);
    seeded = Random::Range(0, 1000);
  }
  EXPECT_EQ(Random::GetState(), before);
  {
    Random::SeededScope scope(1234);
    EXPECT_EQ(Random::Range(0, 1000), seeded);
  }
}

TEST(RandomTest, IntegerRangeBounds) {
  struct Case {
    int min, max, low, high;  // expected inclusive bounds of the draws
  };
  // The max is excluded, also when the ends are reversed: (3, 0) draws 1 to 3. Equal ends return
  // that value, and the last case spans more than an int can hold.
  const Case cases[] = {
      {0, 3, 0, 2}, {5, 6, 5, 5}, {-3, 3, -3, 2}, {4, 4, 4, 4}, {3, 0, 1, 3}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
  };
  Random::Generator generator(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    for (int i = 0; i < 2000; ++i) {
      int value = generator.Range(c.min, c.max);
      ASSERT_GE(value, c.low);
      ASSERT_LE(value, c.high);
    }
  }
}

TEST(RandomTest, IntegerRangeIsUniform) {
  Random::Generator generator(11);
  std::map<int, int> counts;
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[generator.Range(0, 6)];
  ASSERT_EQ(counts.size(), 6u);
  // 10000 draws are expected for each of the six values, give or take 1000.
  for (auto [value, count] : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 60) << value;
}

TEST(RandomTest, FloatDrawsStayInTheirSets) {
  Random::Generator generator(3);
  float lowest = 1, highest = 0, sum = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    float value = generator.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    sum += value;
    float ranged = generator.Range(-2.0f, 5.0f);
    ASSERT_GE(ranged, -2.0f);
    ASSERT_LE(ranged, 5.0f);
    // The small margins allow for float rounding in the computed length.
    ASSERT_LE(glm::length(generator.InsideUnitCircle()), 1.0f + 1e-5f);
    ASSERT_LE(glm::length(generator.InsideUnitSphere()), 1.0f + 1e-5f);
    ASSERT_NEAR(glm::length(generator.OnUnitSphere()), 1.0f, 1e-4f);
    ASSERT_NEAR(glm::length(generator.RotationUniform()), 1.0f, 1e-4f);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_NEAR(sum / kDraws, 0.5f, 0.01f);
}

TEST(RandomTest, ValueReachesBothEnds) {
  // The extreme raw outputs map to exactly 0 and exactly 1.
  Random::Generator generator;
  generator.SetState({0, 0, 0, 1});  // next output is 1 ^ (1 >> 19) ^ 0 = 1 -> scales to 0
  EXPECT_EQ(generator.Value(), 0.0f);
  // With s0 = 0 the next output is s3 ^ (s3 >> 19); solve that for all ones.
  std::uint32_t s3 = 0xFFFFFFFFu;
  // The first pass gives 0xFFFFFFFF ^ 0x1FFF = 0xFFFFE000. Shifted right by 19 that is 0x1FFF
  // again, so the later passes leave it unchanged.
  for (int i = 0; i < 4; ++i) s3 = 0xFFFFFFFFu ^ (s3 >> 19);
  generator.SetState({0, 0, 0, s3});
  // Draws from a copy, so that the generator itself still has this output ahead of it for Value.
  ASSERT_EQ(Random::Generator(generator).NextUInt(), 0xFFFFFFFFu);
  EXPECT_EQ(generator.Value(), 1.0f);
}

}  // namespace
}  // namespace Engine
