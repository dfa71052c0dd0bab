/*
 * Produces random numbers by stepping four 32-bit words, and builds integers, floats, points and
 * rotations from that one raw draw. Each draw advances the state, so the order and number of calls
 * determine what a given seed yields.
 */
#include "engine/core/random.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/math/mathf.h"

namespace Engine {

namespace {
constexpr std::uint32_t kSeedMultiplier = 1812433253u;
constexpr std::uint32_t kValueBits = 23;
constexpr float kValueScale = 1.0f / static_cast<float>(1u << kValueBits);
}  // namespace

void Random::Generator::InitState(std::int32_t seed) {
  state_.s0 = static_cast<std::uint32_t>(seed);
  // Unsigned arithmetic wraps by definition. Seed 0 gives s1 = 1, so the state cannot be all zero.
  state_.s1 = state_.s0 * kSeedMultiplier + 1u;
  state_.s2 = state_.s1 * kSeedMultiplier + 1u;
  state_.s3 = state_.s2 * kSeedMultiplier + 1u;
}

void Random::Generator::SetState(State state) {
  if (state == State{}) {
    InitState(0);
    return;
  }
  state_ = state;
}

std::uint32_t Random::Generator::NextUInt() {
  std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
  return state_.s3;
}

int Random::Generator::Range(int min, int maxExclusive) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (min == maxExclusive) return min;
  // The span is computed in 64 bits so INT_MIN..INT_MAX does not overflow.
  bool reversed = maxExclusive < min;
  std::int64_t low = reversed ? maxExclusive : min;
  std::uint64_t span = static_cast<std::uint64_t>(reversed ? std::int64_t{min} - maxExclusive
                                                           : std::int64_t{maxExclusive} - min);
  // The high half of the product lies in 0 to span - 1: a draw of 0x80000000 with span 10 gives 5.
  // Range(10, 0) therefore counts down from 10 and reaches 1 at the lowest.
  std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  // Reversed ranges exclude the lower bound and include the upper one.
  return static_cast<int>(reversed ? std::int64_t{min} - static_cast<std::int64_t>(offset)
                                   : low + static_cast<std::int64_t>(offset));
}

float Random::Generator::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

// A raw draw of 0 gives 0, and 0xFFFFFFFF gives 2^23, which scales to exactly 1.
float Random::Generator::Value() {
  // Scaling the 32-bit draw onto 2^23 + 1 outcomes lets both 0 and 1 come out exactly.
  std::uint32_t draw = static_cast<std::uint32_t>((static_cast<std::uint64_t>(NextUInt()) * ((1u << kValueBits) + 1u)) >> 32);
  return static_cast<float>(draw) * kValueScale;
}

Vector2 Random::Generator::InsideUnitCircle() {
  // Area grows with the square of the radius, so the root spreads points evenly: 0.25 maps to
  // radius 0.5, which encloses a quarter of the disc.
  float radius = std::sqrt(Value());
  float angle = Value() * 2.0f * Mathf::PI;
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::Generator::OnUnitSphere() {
  float z = Range(-1.0f, 1.0f);
  float longitude = Value() * 2.0f * Mathf::PI;
  // Clamping keeps a rounding error near the poles from putting a negative number under the root.
  float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(longitude), ring * std::sin(longitude), z};
}

Vector3 Random::Generator::InsideUnitSphere() {
  Vector3 direction = OnUnitSphere();
  // Volume grows with the cube of the radius, so 0.125 maps to radius 0.5.
  return direction * std::cbrt(Value());
}

Quat Random::Generator::RotationUniform() {
  float u1 = Value();
  float u2 = Value() * 2.0f * Mathf::PI;
  float u3 = Value() * 2.0f * Mathf::PI;
  // The squares of a and b add up to 1, which makes the quaternion unit length up to rounding.
  float a = std::sqrt(1.0f - u1);
  float b = std::sqrt(u1);
  Quat q(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3));
  return q;
}

Random::Generator& Random::Shared() {
  static Generator shared([] {
    auto ticks = Clock::SteadyNow().time_since_epoch().count();
    // The process id goes into the upper bits, so processes started at the same tick usually get
    // different seeds.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) ^ (static_cast<std::uint32_t>(getpid()) << 16));
  }());
  return shared;
}

}  // namespace Engine
