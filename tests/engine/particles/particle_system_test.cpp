/*
 * Steps a test world in fixed frames and checks how a particle system emits, ages, moves, pauses,
 * stops and picks sheet tiles. MakeSystem supplies a quiet system with a fixed seed; a test then
 * switches on what it examines, emits by hand or by rate, steps the world and reads the particles
 * back. Expected values come from simulated time, the number of frames times the frame length, so
 * changing the frame length or the defaults in MakeSystem shifts the numbers in many tests.
 */
#include <gtest/gtest.h>

#include <set>

#include <glm/gtc/epsilon.hpp>

#include "engine/particles/particle_system.h"
#include "engine/time/time.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// Seconds per frame: 50 frames make one second.
constexpr double kFrame = 0.02;

class ParticleSystemTest : public WorldTest {
 protected:
  // A system that emits nothing by itself until a test turns something on.
  ParticleSystem& MakeSystem(bool playOnAwake = true) {
    auto& object = SceneObject::Create("fx");
    auto& system = object.AddComponent<ParticleSystem>();
    system.useAutoRandomSeed = false;
    // A fixed seed makes random draws repeat from run to run, which the test of random rows
    // depends on.
    system.randomSeed = 7;
    system.emission.rateOverTime = MinMaxCurve(0.0f);
    system.main.startLifetime = MinMaxCurve(1.0f);
    system.main.startSpeed = MinMaxCurve(0.0f);
    // Without a shape, particles start at the emitter and head along +z, which the position and
    // speed tests rely on.
    system.shape.enabled = false;
    // It played on awake with the defaults; start again with the settings above.
    system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    if (playOnAwake) system.Play();
    return system;
  }
};

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetime) {
  auto& system = MakeSystem();
  system.Emit(5);
  world_.StepFrames(45, kFrame);  // 0.9 s
  EXPECT_EQ(system.ParticleCount(), 5);
  world_.StepFrames(10, kFrame);  // 1.1 s
  EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesKeepLivingAfterStopButNotAfterStopAndClear) {
  auto& system = MakeSystem();
  system.Emit(3);
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_FALSE(system.IsEmitting());
  world_.StepFrames(10, kFrame);
  EXPECT_EQ(system.ParticleCount(), 3);
  // IsStopped needs both an end to emission and no living particles. After 0.2 s of a 1 s lifetime
  // three are left; 50 more frames bring the total to 1.2 s and the last one dies.
  EXPECT_FALSE(system.IsStopped());  // still alive particles
  world_.StepFrames(50, kFrame);
  EXPECT_TRUE(system.IsStopped());

  system.Play();
  system.Emit(3);
  system.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, PauseFreezesParticlesAndPlayResumes) {
  auto& system = MakeSystem();
  system.Emit(1);
  world_.StepFrames(10, kFrame);
  const float remaining = system.GetParticles().front().remainingLifetime;
  system.Pause();
  // Two seconds is twice the lifetime, so the particle can only still be there if pausing stopped
  // its ageing.
  world_.StepFrames(100, kFrame);
  ASSERT_EQ(system.ParticleCount(), 1);
  EXPECT_FLOAT_EQ(system.GetParticles().front().remainingLifetime, remaining);
  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  world_.StepFrames(10, kFrame);
  // Ten frames after resuming take off exactly 0.2 s; the two paused seconds must not be made up.
  EXPECT_NEAR(system.GetParticles().front().remainingLifetime, remaining - 0.2f, 1e-4f);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmitAndEmission) {
  auto& system = MakeSystem();
  system.main.maxParticles = 4;
  system.Emit(10);
  EXPECT_EQ(system.ParticleCount(), 4);
  system.Clear();
  system.emission.rateOverTime = MinMaxCurve(1000.0f);
  // A tenth of a second at 1000 per second asks for about 100 particles, and the cap still holds
  // the count at 4.
  world_.StepFrames(5, kFrame);
  EXPECT_EQ(system.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsTheRateTimesTheElapsedTime) {
  struct Case {
    float rate;
    int frames;
    int expected;
  };
  // Expected is rate times frames times 0.02, with the fraction dropped: 7 per second over 100
  // frames gives 14, while 3 per second over 10 frames gives 0.6 and so no particle yet.
  const Case cases[] = {{10.0f, 50, 10}, {10.0f, 25, 5}, {7.0f, 100, 14}, {50.0f, 1, 1}, {3.0f, 10, 0}};
  for (const auto& c : cases) {
    auto& system = MakeSystem(false);
    // A lifetime far longer than the run, so that the count equals the number emitted.
    system.main.startLifetime = MinMaxCurve(100.0f);
    system.emission.rateOverTime = MinMaxCurve(c.rate);
    system.Play();
    world_.StepFrames(c.frames, kFrame);
    EXPECT_EQ(system.ParticleCount(), c.expected) << "rate " << c.rate << " over " << c.frames << " frames";
    Destroy(system.GameObject());
  }
}

TEST_F(ParticleSystemTest, TimeScaleSlowsTheSimulation) {
  auto& system = MakeSystem(false);
  system.main.startLifetime = MinMaxCurve(100.0f);
  system.emission.rateOverTime = MinMaxCurve(10.0f);
  system.Play();
  Time::SetTimeScale(0.5f);
  world_.StepFrames(50, kFrame);  // one real second, half a second of scaled time
  EXPECT_EQ(system.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, RateOverDistanceFollowsTheEmitterMovement) {
  auto& system = MakeSystem();
  system.main.startLifetime = MinMaxCurve(100.0f);
  system.emission.rateOverDistance = MinMaxCurve(2.0f);  // two per unit
  world_.StepFrame(kFrame);
  EXPECT_EQ(system.ParticleCount(), 0);
  for (int i = 0; i < 10; ++i) {
    system.Transform().Translate({0.25f, 0, 0});
    world_.StepFrame(kFrame);
  }
  // Each frame moves 0.25 units and earns only half a particle, so the fraction has to carry over
  // from frame to frame to reach 5.
  EXPECT_EQ(system.ParticleCount(), 5);  // 2.5 units
  world_.StepFrames(10, kFrame);         // standing still emits nothing
  EXPECT_EQ(system.ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAndLocalOnesMoveWithTheEmitter) {
  for (auto space : {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
    auto& system = MakeSystem();
    system.main.simulationSpace = space;
    system.Transform().SetPosition({1, 2, 3});
    // Emitted between the two moves: a world-space particle stays at the first position, a local
    // one is carried to the second. WorldPosition hides which space the particle is stored in.
    system.Emit(1);
    system.Transform().SetPosition({11, 2, 3});
    world_.StepFrames(5, kFrame);
    const auto particle = system.GetParticles().front();
    const glm::vec3 expected = space == ParticleSystemSimulationSpace::World ? glm::vec3(1, 2, 3) : glm::vec3(11, 2, 3);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(system.WorldPosition(particle), expected, 1e-4f)))
        << (space == ParticleSystemSimulationSpace::World ? "world" : "local");
    Destroy(system.GameObject());
    world_.StepFrame(kFrame);
  }
}

TEST_F(ParticleSystemTest, SpeedAndGravityMoveParticles) {
  auto& system = MakeSystem();
  system.main.startSpeed = MinMaxCurve(2.0f);
  system.main.gravityModifier = MinMaxCurve(1.0f);
  system.main.simulationSpace = ParticleSystemSimulationSpace::World;
  system.Emit(1);
  world_.StepFrames(25, kFrame);  // half a second
  const auto p = system.GetParticles().front();
  EXPECT_NEAR(p.position.z, 1.0f, 1e-3f);  // forward at 2 units per second
  // Gravity has acted for half a second, so the vertical speed is half of kGravity.
  EXPECT_NEAR(p.velocity.y, ParticleSystem::kGravity * 0.5f, 1e-3f);
  // Only a bound, because the exact drop depends on the order in which a step updates velocity and
  // position.
  EXPECT_LT(p.position.y, -1.0f);
}

TEST_F(ParticleSystemTest, OneShotSystemStopsEmittingAfterItsDuration) {
  auto& system = MakeSystem(false);
  system.main.loop = false;
  system.main.duration = 0.5f;
  system.main.startLifetime = MinMaxCurve(0.2f);
  system.emission.rateOverTime = MinMaxCurve(20.0f);
  system.Play();
  // 25 frames are exactly the 0.5 s duration, so emission has just ended while the youngest
  // particles, living 0.2 s, are still there.
  world_.StepFrames(25, kFrame);
  EXPECT_FALSE(system.IsEmitting());
  const int afterDuration = system.ParticleCount();
  EXPECT_GT(afterDuration, 0);
  // Another half second outlasts them all, and only then does the system count as stopped.
  world_.StepFrames(25, kFrame);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_TRUE(system.IsStopped());
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeEachLoop) {
  auto& system = MakeSystem(false);
  system.main.duration = 1.0f;
  system.main.startLifetime = MinMaxCurve(100.0f);
  // One burst of 8 particles, half a second into each one-second loop.
  system.emission.bursts.push_back({0.5f, MinMaxCurve(8.0f), 1, 0.01f, 1.0f});
  system.Play();
  // Stops at 0.48 s, just before the burst; two more frames reach 0.52 s. The 50 after that reach
  // 1.52 s, past the second loop's burst at 1.5 s.
  world_.StepFrames(24, kFrame);
  EXPECT_EQ(system.ParticleCount(), 0);
  world_.StepFrames(2, kFrame);
  EXPECT_EQ(system.ParticleCount(), 8);
  world_.StepFrames(50, kFrame);  // the next loop's burst
  EXPECT_EQ(system.ParticleCount(), 16);
}

TEST_F(ParticleSystemTest, TextureSheetTileFollowsRowAndAge) {
  struct Case {
    ParticleSystemAnimationType animation;
    int row;
    float age;  // 0..1 of the lifetime
    int expectedTile;
  };
  // On a 4 by 4 sheet a single row gives row * 4 + floor(age * 4), so row 2 at age 0.5 is tile 10.
  // The whole sheet gives floor(age * 16), so age 0.99 is 15.84 and tile 15.
  const Case cases[] = {
      {ParticleSystemAnimationType::SingleRow, 0, 0.0f, 0},  {ParticleSystemAnimationType::SingleRow, 2, 0.0f, 8},
      {ParticleSystemAnimationType::SingleRow, 2, 0.5f, 10}, {ParticleSystemAnimationType::SingleRow, 2, 0.99f, 11},
      {ParticleSystemAnimationType::SingleRow, 9, 0.0f, 12},  // past the last row: clamped to row 3
      {ParticleSystemAnimationType::WholeSheet, 0, 0.5f, 8},  {ParticleSystemAnimationType::WholeSheet, 0, 0.99f, 15},
  };
  auto& system = MakeSystem();
  system.textureSheetAnimation.enabled = true;
  system.textureSheetAnimation.numTilesX = 4;
  system.textureSheetAnimation.numTilesY = 4;
  for (const auto& c : cases) {
    system.textureSheetAnimation.animation = c.animation;
    system.textureSheetAnimation.rowIndex = c.row;
    Particle p;
    p.startLifetime = 2.0f;
    // Age is derived from what is left: age 0.5 of a 2 s lifetime leaves 1 s remaining.
    p.remainingLifetime = 2.0f * (1.0f - c.age);
    EXPECT_EQ(system.SheetTile(p), c.expectedTile) << "row " << c.row << " age " << c.age;
  }
}

TEST_F(ParticleSystemTest, RandomRowsStayWithinTheSheet) {
  auto& system = MakeSystem();
  auto& sheet = system.textureSheetAnimation;
  sheet.enabled = true;
  sheet.numTilesX = 2;
  sheet.numTilesY = 3;
  sheet.animation = ParticleSystemAnimationType::SingleRow;
  sheet.useRandomRow = true;
  system.Emit(60);
  std::set<int> rows;
  for (const auto& p : system.GetParticles()) {
    // Dividing by the two columns turns a tile into its row: tiles 4 and 5 are both row 2. It must
    // match the row stored in the particle, so a particle does not change rows as it ages.
    rows.insert(system.SheetTile(p) / 2);
    EXPECT_EQ(system.SheetTile(p) / 2, p.sheetRow);
  }
  EXPECT_EQ(rows, (std::set<int>{0, 1, 2}));
}

TEST_F(ParticleSystemTest, GetAndSetParticlesRoundTrip) {
  auto& system = MakeSystem();
  system.main.startLifetime = MinMaxCurve(10.0f);
  system.Emit(3);
  auto particles = system.GetParticles();
  ASSERT_EQ(particles.size(), 3u);
  particles[1].position = {5, 6, 7};
  particles[1].velocity = {0, 0, 0};
  particles[1].startColor = Color::Red();
  particles[1].startSize = 3.0f;
  particles[2].remainingLifetime = 0.01f;  // dies at the next step
  system.SetParticles(particles);

  // The buffer is larger than needed; the returned count says how many entries were filled.
  std::vector<Particle> out(8);
  ASSERT_EQ(system.GetParticles(out), 3);
  EXPECT_EQ(out[1].position, glm::vec3(5, 6, 7));
  EXPECT_EQ(out[1].startColor, Color::Red());
  EXPECT_EQ(out[1].startSize, 3.0f);
  EXPECT_EQ(out[1].startLifetime, 10.0f);

  world_.StepFrame(kFrame);
  // One step of 0.02 s is longer than the 0.01 s left to the third particle, so only that one
  // dies.
  EXPECT_EQ(system.ParticleCount(), 2);

  // SetParticles obeys the cap as well: three are handed in and one is kept.
  system.main.maxParticles = 1;
  system.SetParticles(particles);
  EXPECT_EQ(system.ParticleCount(), 1);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
  // Each call builds a new system, sets the seed before Play and takes the particles before the
  // object is destroyed.
  auto emitWith = [&](std::uint32_t seed) {
    auto& system = MakeSystem(false);
    system.randomSeed = seed;
    system.main.startSpeed = MinMaxCurve(1.0f, 5.0f);
    system.main.startSize = MinMaxCurve(0.5f, 2.0f);
    system.shape.enabled = true;
    system.Play();
    system.Emit(10);
    auto particles = system.GetParticles();
    Destroy(system.GameObject());
    return particles;
  };
  const auto a = emitWith(3), b = emitWith(3), c = emitWith(4);
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Compared exactly, without tolerance: equal seeds must give identical values, not just close
    // ones.
    EXPECT_EQ(a[i].velocity, b[i].velocity);
    EXPECT_EQ(a[i].startSize, b[i].startSize);
  }
  EXPECT_NE(a[0].velocity, c[0].velocity);
}

TEST_F(ParticleSystemTest, ConeShapeKeepsDirectionsWithinItsAngle) {
  auto& system = MakeSystem();
  system.shape.enabled = true;
  system.shape.shapeType = ParticleSystemShapeType::Cone;
  system.shape.angle = 30.0f;
  system.shape.radius = 0.5f;
  system.main.startSpeed = MinMaxCurve(1.0f);
  system.Emit(100);
  for (const auto& p : system.GetParticles()) {
    EXPECT_LE(glm::length(glm::vec2(p.position)), 0.5f + 1e-4f);
    // The speed is 1, so z is the cosine of the angle to the axis; within 30 degrees it cannot
    // fall below about 0.866.
    EXPECT_GE(p.velocity.z, std::cos(glm::radians(30.0f)) - 1e-4f);
  }
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
  auto& parent = MakeSystem(false);
  auto& childObject = SceneObject::Create("child");
  childObject.Transform().SetParent(&parent.Transform());
  auto& child = childObject.AddComponent<ParticleSystem>();
  child.main.playOnAwake = false;
  parent.Play();
  EXPECT_TRUE(child.IsPlaying());
  // Passing false limits the stop to the parent; the default, used below, takes the children
  // along.
  parent.Stop(false);
  EXPECT_TRUE(child.IsPlaying());
  parent.Stop();
  EXPECT_FALSE(child.IsPlaying());
}

// On an active object the system plays as soon as it is added, before any frame. On an inactive
// one it waits for SetActive(true).
TEST_F(ParticleSystemTest, PlayOnAwakeStartsTheSystemOnItsFirstActivation) {
  auto& on = SceneObject::Create("on").AddComponent<ParticleSystem>();
  EXPECT_TRUE(on.IsPlaying());
  auto& inactive = SceneObject::Create("inactive");
  inactive.SetActive(false);
  auto& later = inactive.AddComponent<ParticleSystem>();
  EXPECT_FALSE(later.IsPlaying());
  inactive.SetActive(true);
  EXPECT_TRUE(later.IsPlaying());
}

}  // namespace
}  // namespace Engine::Testing
