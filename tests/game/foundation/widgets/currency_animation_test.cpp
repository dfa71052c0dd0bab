/*
 * Plays flights of particles that carry a currency count from one value to another, and checks the
 * numbers shown, the particles and the side effects. MakeFlight builds the emitter, Play starts a
 * flight whose callbacks write into a Flight record, and RunToEnd steps frames until the flight
 * stops. The count moves as particles die, so the lifetimes given to MakeFlight set the pace of a
 * test. Where a test needs a level or a sounds object, it creates that object before the flight
 * starts.
 */
#include "game/foundation/widgets/currency_animation.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"
#include "game/foundation/haptics/vibrations.h"
#include "game/foundation/widgets/level_cash_source.h"
#include "game/foundation/widgets/ui_sounds.h"
#include "platform/desktop/haptics.h"
#include "tests/game/foundation/foundation_test_support.h"
#include "tests/game/foundation/sounds/sounds_test_support.h"

namespace {

using UI::CurrencyAnimation;
using Kind = CurrencyAnimation::SpriteKind;
constexpr double kFrame = 0.1;

// The level's side of the seam: a player whose cash total is announced.
class PlayerCash : public Engine::Behaviour, public UI::ILevelCashSource {
 public:
  Engine::Event<int32_t>* PlayerCashChanged() override { return &CashChanged; }
  Engine::Event<int32_t> CashChanged;
};

class CurrencyAnimationTest : public GameTesting::FoundationTest {
 protected:
  // A fixed seed gives the random lifetimes and sprite rows the same values on each run.
  CurrencyAnimationTest() { Engine::Random::InitState(11); }

  // An emitter that only bursts when told, whose particles live between 0.5 s and 1.5 s.
  CurrencyAnimation& MakeFlight(int maxParticles = 1000, float minLife = 0.5f, float maxLife = 1.5f) {
    auto& object = Engine::SceneObject::Create("Currency flight");
    particles = &object.AddComponent<Engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.loop = false;
    particles->main.startSpeed = 0.0f;
    particles->main.startLifetime = Engine::MinMaxCurve(minLife, maxLife);
    particles->main.maxParticles = maxParticles;
    particles->main.simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    // With emission, awake play and looping off, the particles a test counts come from
    // PlayAnimation alone.
    particles->emission.enabled = false;
    particles->shape.enabled = false;
    particles->textureSheetAnimation.enabled = true;
    particles->textureSheetAnimation.numTilesX = 1;
    particles->textureSheetAnimation.numTilesY = 2;
    return object.AddComponent<CurrencyAnimation>();
  }

  // What the callbacks of one flight reported: the values in the order shown, and how often it
  // completed.
  struct Flight {
    std::vector<int32_t> shown;
    int completed = 0;
  };

  // Both callbacks hold seen by reference, so the record has to outlive whatever frames the flight
  // may still report in. The path runs from x = 0 to x = 10.
  void Play(CurrencyAnimation& flight, Flight& seen, int32_t from, int32_t to, Kind kind = Kind::Coin) {
    flight.PlayAnimation(from, to, {0, 0, 0}, {10, 0, 0}, [&seen](int32_t value) { seen.shown.push_back(value); },
                         [&seen] { ++seen.completed; }, kind);
  }

  // The cap keeps a flight that fails to end from hanging the test: 40 frames of 0.1 s are 4 s,
  // well past the default longest life of 1.5 s. Callers check IsPlaying or the record afterwards,
  // as reaching the cap is silent.
  void RunToEnd(CurrencyAnimation& flight, int maxFrames = 40) {
    for (int i = 0; i < maxFrames && flight.IsPlaying(); ++i) world_.StepFrame(kFrame);
  }

  Engine::ParticleSystem* particles = nullptr;
};

TEST_F(CurrencyAnimationTest, CountsUpAsParticlesArriveAndEndsOnTheTargetOnce) {
  struct Case {
    int32_t from, to;
    int maxParticles;
    int amount;
  };
  const Case cases[] = {
      {100, 150, 1000, 50},  // one particle per coin
      {0, 500, 1000, 500},   // above the gap, times 1
      {0, 500, 200, 200},    // capped by the system: fewer particles, same end
      {150, 100, 1000, 50},  // counting down
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " max " << c.maxParticles);
    auto& flight = MakeFlight(c.maxParticles);
    Flight seen;
    Play(flight, seen, c.from, c.to);
    EXPECT_EQ(flight.Amount(), c.amount);
    RunToEnd(flight);
    ASSERT_FALSE(flight.IsPlaying());
    ASSERT_FALSE(seen.shown.empty());
    EXPECT_EQ(seen.shown.back(), c.to);
    EXPECT_EQ(seen.completed, 1);
    for (std::size_t i = 1; i < seen.shown.size(); ++i) {
      if (c.to > c.from) EXPECT_GE(seen.shown[i], seen.shown[i - 1]);
      if (c.to < c.from) EXPECT_LE(seen.shown[i], seen.shown[i - 1]);
    }
    // More than two distinct values means that something between the start and the end was
    // reported, not just a jump.
    EXPECT_GT(std::set<int32_t>(seen.shown.begin(), seen.shown.end()).size(), 2u) << "values in between are shown";
    Engine::Destroy(flight.GameObject());
    world_.StepFrame(kFrame);
  }
}

TEST_F(CurrencyAnimationTest, InBetweenValuesRoundHalvesToTheEvenNeighbour) {
  // Four particles for ten coins, dying one per frame: 2.5, 5, 7.5, then the end.
  auto& flight = MakeFlight(4, 1.0f, 1.0f);
  Flight seen;
  Play(flight, seen, 0, 10);
  ASSERT_EQ(flight.Amount(), 4);
  std::vector<Engine::Particle> staggered = particles->GetParticles();
  // The lives become 0.15, 0.25, 0.35 and 0.45 s, so the first particle dies in frame 2 and the
  // last in frame 5. The extra 0.05 s keeps each death clear of a frame boundary, where float
  // error could move it by a frame.
  for (std::size_t i = 0; i < staggered.size(); ++i) staggered[i].remainingLifetime = 0.15f + 0.1f * i;
  particles->SetParticles(staggered);
  RunToEnd(flight);
  std::vector<int32_t> changes;
  for (int32_t value : seen.shown) {
    if (changes.empty() || changes.back() != value) changes.push_back(value);
  }
  // With a quarter of the ten coins per particle, 2.5 shows as 2 and 7.5 as 8. Rounding halves up
  // would give 3 for the first, and cutting off the fraction 7 for the last.
  EXPECT_EQ(changes, (std::vector<int32_t>{0, 2, 5, 8, 10}));
}

TEST_F(CurrencyAnimationTest, AFlightOfNoParticlesDeliversItsEndValueAndCompletesOnItsFirstFrame) {
  auto& flight = MakeFlight();
  Flight seen;
  // Equal ends leave nothing to fly, so no particle death can trigger the callbacks; the first
  // frame has to do it.
  Play(flight, seen, 40, 40);
  EXPECT_EQ(flight.Amount(), 0);
  world_.StepFrame(kFrame);
  EXPECT_EQ(seen.shown, std::vector<int32_t>{40});
  EXPECT_EQ(seen.completed, 1);
  EXPECT_FALSE(flight.IsPlaying());
}

TEST_F(CurrencyAnimationTest, ParticlesFlyToTheTarget) {
  auto& flight = MakeFlight(1000, 5.0f, 5.0f);
  // A constant 0.5 makes the distance left go 10, 5, 2.5, 1.25 over three frames, which puts x at
  // 8.75. Lives of 5 s keep the particles from dying before they are measured.
  flight.particlesPosCurve = Engine::AnimationCurve::Constant(0.0f, 1.0f, 0.5f);
  Flight seen;
  Play(flight, seen, 0, 3);
  world_.StepFrames(3, kFrame);
  for (const auto& particle : particles->GetParticles()) {
    EXPECT_NEAR(particle.position.x, 10.0f * (1.0f - 0.125f), 1e-4f) << "half the remaining way each frame";
  }
}

TEST_F(CurrencyAnimationTest, SpriteRowsAndStartSizeFollowTheKind) {
  auto& flight = MakeFlight(1000, 5.0f, 5.0f);
  // Two entries for the same kind: the size of 2 expected below shows that the first one counts.
  flight.spriteKindParams = {{Kind::Gem, Engine::MinMaxCurve(2.0f)}, {Kind::Gem, Engine::MinMaxCurve(9.0f)}};
  // The order of these cases matters, because the last one expects the size left behind by the gem
  // case.
  const struct {
    Kind kind;
    std::set<int> rows;
    float startSize;
  } cases[] = {
      {Kind::Coin, {1}, 1.0f},
      {Kind::Gem, {0}, 2.0f},
      {Kind::CoinsAndGems, {0, 1}, 2.0f},  // no entry of its own: the size stays
  };
  for (const auto& c : cases) {
    // No frame passes between the cases, so the last flight's particles would still be alive and
    // mix their rows into this set.
    particles->Clear();
    Flight seen;
    Play(flight, seen, 0, 60, c.kind);
    std::set<int> rows;
    for (const auto& particle : particles->GetParticles()) rows.insert(particles->SheetTile(particle));
    EXPECT_EQ(rows, c.rows) << static_cast<int>(c.kind);
    EXPECT_FLOAT_EQ(particles->main.startSize.Constant(), c.startSize);
  }
}

TEST_F(CurrencyAnimationTest, TheCashFlightFollowsThePlayersCashButAGemFlightDoesNot) {
  // The player exists before the flight starts; one created later is not followed, as the next
  // test shows.
  auto& player = Engine::SceneObject::Create("Level").AddComponent<PlayerCash>();
  auto& flight = MakeFlight();
  Flight seen;
  Play(flight, seen, 100, 150);
  // Raised in mid-flight, the new total moves the target from 150 to 180 without a new call to
  // Play.
  player.CashChanged.Raise(180);
  EXPECT_EQ(flight.ToVal(), 180);
  RunToEnd(flight);
  EXPECT_EQ(seen.shown.back(), 180);

  Flight gems;
  Play(flight, gems, 5, 8, Kind::Gem);
  // A gem flight must ignore this total and still end on 8, whereas the mixed flight below follows
  // the cash to 12.
  player.CashChanged.Raise(999);
  RunToEnd(flight);
  EXPECT_EQ(gems.shown.back(), 8);

  Flight mixed;
  Play(flight, mixed, 0, 10, Kind::CoinsAndGems);
  player.CashChanged.Raise(12);
  RunToEnd(flight);
  EXPECT_EQ(mixed.shown.back(), 12);

  Engine::Destroy(flight.GameObject());
  world_.StepFrame(kFrame);
  EXPECT_TRUE(player.CashChanged.Empty()) << "a destroyed flight no longer listens";
}

TEST_F(CurrencyAnimationTest, WithoutALevelNothingIsFollowed) {
  auto& flight = MakeFlight();
  Flight seen;
  Play(flight, seen, 0, 5);
  auto& late = Engine::SceneObject::Create("Level").AddComponent<PlayerCash>();
  late.CashChanged.Raise(70);
  EXPECT_EQ(flight.ToVal(), 5);
}

TEST_F(CurrencyAnimationTest, ANewFlightTakesOverTheOldOnesParticlesAndCallbacks) {
  auto& flight = MakeFlight(1000, 1.0f, 1.0f);
  Flight first;
  Play(flight, first, 0, 10);
  world_.StepFrames(3, kFrame);
  Flight second;
  Play(flight, second, 20, 25);
  // After 0.3 s of their 1 s lives the first ten particles are still flying, and the second flight
  // adds five.
  EXPECT_EQ(flight.Amount(), 15) << "the earlier particles still alive count";
  RunToEnd(flight);
  // The replaced flight's completion callback is dropped, not called early.
  EXPECT_EQ(first.completed, 0);
  EXPECT_EQ(second.completed, 1);
  EXPECT_EQ(second.shown.back(), 25);
}

TEST_F(CurrencyAnimationTest, TheVibrationIsAskedForOnceAfterItsDelay) {
  // This switch is shared by the whole program, so the test sets it back to false before it ends.
  Game::Level::Vibrations::enabled = true;
  auto vibrations = [] {
    int count = 0;
    for (const auto& record : Platform::Haptics::Records()) count += record.call == "vibrate" ? 1 : 0;
    return count;
  };
  auto& flight = MakeFlight(1000, 2.0f, 2.0f);
  flight.vibrationDelayTime = 0.25f;
  flight.vibrationDuration = 0.4f;
  Flight seen;
  Play(flight, seen, 0, 5);
  // Two frames reach 0.2 s, short of the 0.25 s delay, and the third passes it at 0.3 s. Five more
  // frames, with the 2 s particles still flying, would show up a second request.
  world_.StepFrames(2, kFrame);
  EXPECT_EQ(vibrations(), 0);
  world_.StepFrame(kFrame);
  world_.StepFrames(5, kFrame);
  Game::Level::Vibrations::enabled = false;
  EXPECT_EQ(vibrations(), 1);
}

TEST_F(CurrencyAnimationTest, TheCoinsSoundPlaysWhenAFlightStarts) {
  auto& soundsObject = Engine::SceneObject::Create("UiSounds");
  auto& audio = soundsObject.AddComponent<Engine::AudioSource>();
  audio.playOnAwake = false;
  soundsObject.AddComponent<Game::Level::UiSounds>().coins = GameTesting::SilentClip("coins", 0.5);
  auto& flight = MakeFlight();
  Flight seen;
  Play(flight, seen, 0, 5);
  // No frame is stepped before this check, so the sound has to start inside PlayAnimation itself.
  EXPECT_TRUE(audio.IsPlaying());
}

}  // namespace
