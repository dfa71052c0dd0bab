/*
 * Checks rotations by where they send directions and by the Euler angles read back from them, with
 * raw components compared only for the identity. Angles are in degrees, with x as pitch, y as yaw
 * and z as roll, and forward is positive z. Since several angle triples can name one rotation, the
 * round-trip suite checks both the expected reading and the rotation it stands for. The remaining
 * tests cover look rotations, interpolation and the vector helpers.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"

namespace Engine {
namespace {

// Rounding leaves tiny residues where the exact answer is 0, so components are compared with a
// tolerance.
void ExpectVectorNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares as angles, so 0 and 359.9999 count as equal.
void ExpectAnglesNear(Vector3 actual, Vector3 expected, float tolerance = 1e-2f) {
  EXPECT_NEAR(Mathf::DeltaAngle(actual.x, expected.x), 0, tolerance) << "x " << actual.x;
  EXPECT_NEAR(Mathf::DeltaAngle(actual.y, expected.y), 0, tolerance) << "y " << actual.y;
  EXPECT_NEAR(Mathf::DeltaAngle(actual.z, expected.z), 0, tolerance) << "z " << actual.z;
}

// The reading is listed separately because it often differs from what was given: a yaw of -90
// comes back as 270.
struct EulerCase {
  Vector3 given;
  Vector3 readBack;
};

class EulerRoundTrip : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackInZeroTo360) {
  const auto& c = GetParam();
  Vector3 read = Quaternion::EulerAngles(Quaternion::Euler(c.given));
  // The range needs its own check, as the comparison by angle below would accept 360 or a slightly
  // negative value in place of 0.
  for (float angle : {read.x, read.y, read.z}) {
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
  }
  ExpectAnglesNear(read, c.readBack);
  // Whatever the reading, it must name the same rotation.
  EXPECT_LT(Quaternion::Angle(Quaternion::Euler(read), Quaternion::Euler(c.given)), 0.05f);
}

// At the poles yaw and roll turn about the same axis, so only their combination can be recovered.
// With yaw 30 and roll 10, pitch 90 reads as yaw 30 - 10 = 20 and pitch -90 as yaw 30 + 10 = 40,
// both with roll 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{0, 180, 0}, {0, 180, 0}},
                    EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{0, 90, 0}, {0, 90, 0}},
                    EulerCase{{0, 450, 0}, {0, 90, 0}}, EulerCase{{-30, 0, 0}, {330, 0, 0}},
                    EulerCase{{30, 45, 60}, {30, 45, 60}}, EulerCase{{-10, 200, -20}, {350, 200, 340}},
                    EulerCase{{89, 10, 20}, {89, 10, 20}},
                    // Pitch past 90 reads as the same rotation with yaw and roll turned half way.
                    EulerCase{{120, 0, 0}, {60, 180, 180}},
                    // At the pole roll folds into yaw.
                    EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 10}, {90, 20, 0}},
                    EulerCase{{-90, 30, 10}, {270, 40, 0}}));

TEST(QuaternionTest, AxesAreLeftHandedWithZRollFirstThenPitchThenYaw) {
  struct Case {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
  };
  // The combined rows pin down the order. For {0, 90, 90}, roll takes right to up and yaw leaves
  // it there; with yaw first, right would go to backward and the roll would not move it.
  const Case cases[] = {
      {{0, 90, 0}, Vectors::Forward, Vectors::Right},   // yaw right
      {{90, 0, 0}, Vectors::Forward, -Vectors::Up},     // pitch down
      {{0, 0, 90}, Vectors::Right, Vectors::Up},        // roll counter-clockwise seen from behind
      {{0, 180, 0}, Vectors::Forward, -Vectors::Forward},
      // Roll first, then pitch: right rolls to up, then pitch carries up towards forward.
      {{90, 0, 90}, Vectors::Right, Vectors::Forward},
      // Pitch first, then yaw: forward tips down and stays down whatever the yaw.
      {{90, 90, 0}, Vectors::Forward, -Vectors::Up},
      {{0, 90, 90}, Vectors::Right, Vectors::Up},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVectorNear(Quaternion::Euler(c.euler) * c.input, c.expected);
  }
}

TEST(QuaternionTest, LookRotationPointsForwardAlongTheGivenDirection) {
  // Some of these are not unit length, which is why the result is compared with the normalized
  // direction.
  const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
  for (Vector3 direction : directions) {
    Quat q = Quaternion::LookRotation(direction);
    ExpectVectorNear(q * Vectors::Forward, Vectors::Normalized(direction));
    // Up stays in the vertical plane that holds the forward direction, on the upper side.
    EXPECT_GT((q * Vectors::Up).y, 0.0f);
    // A level right axis means that no roll was added.
    EXPECT_NEAR((q * Vectors::Right).y, 0.0f, 1e-4f);
  }
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::LookRotation({0, 0, -1})), {0, 180, 0});
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::LookRotation({-1, 0, 0})), {0, 270, 0});
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
  // A zero direction gives nothing to look along, so the result is the identity.
  EXPECT_EQ(Quaternion::LookRotation(Vectors::Zero), Quaternion::Identity());
  // Looking straight up is parallel to the usual up axis, which leaves the roll open, so only the
  // forward direction is checked.
  ExpectVectorNear(Quaternion::LookRotation(Vectors::Up) * Vectors::Forward, Vectors::Up);
  // Opposite vectors do not determine an axis. Many half turns would do, so the test checks only
  // where forward ends up.
  ExpectVectorNear(Quaternion::FromToRotation(Vectors::Forward, -Vectors::Forward) * Vectors::Forward,
                   -Vectors::Forward);
}

TEST(QuaternionTest, AngleSlerpAndRotateTowards) {
  Quat a = Quaternion::Euler(0, 0, 0);
  Quat b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(b, -b), 0, 1e-3f);  // q and -q are one rotation
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::Slerp(a, b, 0.5f)), {0, 45, 0});
  // Slerp clamps its fraction, so 2 stops at 90, while the unclamped form carries on to 180.
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::Slerp(a, b, 2.0f)), {0, 90, 0});
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::SlerpUnclamped(a, b, 2.0f)), {0, 180, 0});
  // The last argument is a step in degrees. A step of 300 is more than the 90 between the two and
  // stops at b.
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::RotateTowards(a, b, 30)), {0, 30, 0});
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::RotateTowards(a, b, 300)), {0, 90, 0});
  // Across the 0/360 seam the shorter arc is taken.
  Quat c = Quaternion::Euler(0, 350, 0);
  Quat d = Quaternion::Euler(0, 10, 0);
  // From 350 to 10 is 20 degrees through 0, so the midpoint is 0. The long way round would give
  // 180.
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::Slerp(c, d, 0.5f)), {0, 0, 0});
  ExpectAnglesNear(Quaternion::EulerAngles(Quaternion::Lerp(c, d, 0.5f)), {0, 0, 0});
}

TEST(VectorsTest, AngleMoveTowardsAndNormalize) {
  EXPECT_NEAR(Vectors::Angle(Vectors::Forward, Vectors::Right), 90, 1e-4f);
  EXPECT_NEAR(Vectors::Angle(Vectors::Forward, -Vectors::Forward), 180, 1e-3f);
  // A zero vector has no direction, and the angle is defined as 0 instead of coming out as not a
  // number.
  EXPECT_EQ(Vectors::Angle(Vectors::Zero, Vectors::Forward), 0);
  // The sign matches yaw: turning from forward to right about up is positive.
  EXPECT_NEAR(Vectors::SignedAngle(Vectors::Forward, Vectors::Right, Vectors::Up), 90, 1e-4f);
  EXPECT_NEAR(Vectors::SignedAngle(Vectors::Forward, -Vectors::Right, Vectors::Up), -90, 1e-4f);
  ExpectVectorNear(Vectors::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4});
  ExpectVectorNear(Vectors::MoveTowards({0, 0, 0}, {0, 0, 1}, 4), {0, 0, 1});
  EXPECT_EQ(Vectors::Normalized(Vector3{0, 0, 0}), Vectors::Zero);
  // The length of (0, 3, 4) is 5, so limiting it to 1 scales each component by 0.2.
  ExpectVectorNear(Vectors::ClampMagnitude({0, 3, 4}, 1), {0, 0.6f, 0.8f});
  Vector3 velocity{};
  Vector3 position{};
  // Velocity is updated by each call and has to persist across the loop. The 300 steps cover 6
  // seconds, thirty smoothing times of 0.2.
  for (int i = 0; i < 300; ++i) position = Vectors::SmoothDamp(position, {3, 0, 4}, velocity, 0.2f, 0.02f);
  ExpectVectorNear(position, {3, 0, 4}, 1e-3f);
}

}  // namespace
}  // namespace Engine
