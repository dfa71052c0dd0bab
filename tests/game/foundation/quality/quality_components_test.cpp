/*
 * Drives the components that react to a quality level: an object switch, an event trigger, a
 * particle limiter and a button, and also a frame rate probe that follows the game state. The
 * level tests set a level through the shared controller and read the result right after the call,
 * because listeners run inside it. The activator, the trigger and the button get one frame step
 * first, in which they take up the current level. The probe test moves real time by hand, apart
 * from the game's frame time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/text.h"
#include "game/foundation/controller/game_controller.h"
#include "game/foundation/quality/quality_android_setting.h"
#include "game/foundation/quality/quality_button.h"
#include "game/foundation/quality/quality_event_trigger.h"
#include "game/foundation/quality/quality_object_activator.h"
#include "game/foundation/quality/quality_particles_limiter.h"
#include "tests/game/foundation/quality/quality_test_support.h"

namespace {

using namespace Quality;
using QualityType = QualitySettingsController::QualityType;
constexpr double kFrame = 1.0 / 60.0;

class QualityComponentsTest : public GameTesting::QualityTest {
 protected:
  // Bound after the base constructor has registered the controller's resource, from which
  // Instance() makes one when the scene holds none.
  QualitySettingsController& controller_ = QualitySettingsController::Instance();
};

TEST_F(QualityComponentsTest, ActivatorSwitchesItsObjectByLevelAndKeepsListeningWhileOff) {
  controller_.SetQualityLevel(0);
  auto& object = Engine::SceneObject::Create("Decoration");
  auto& activator = object.AddComponent<QualityObjectActivator>();
  // Only the Android flag decides; the list covers three levels, ULTRA falls back to the default.
  activator.objectSettings = {{"LOW", true, false}, {"MEDIUM", false, true}, {"HIGH", true, false}};
  world_.StepFrame(kFrame);
  EXPECT_FALSE(object.ActiveSelf());
  // The default is the state from before LOW switched the object off. Were it read afterwards it
  // would be false, and level 3 below would leave the object off.
  EXPECT_TRUE(activator.defaultSettings.enableStatusOnAndroid) << "the object was active on its first frame";

  // Level 1 has to wake an object that is off, which works only if the activator still listens
  // while inactive.
  const std::pair<int, bool> steps[] = {{1, true}, {2, false}, {3, true}, {0, false}};
  for (const auto& [level, active] : steps) {
    controller_.SetQualityLevel(level);
    EXPECT_EQ(object.ActiveSelf(), active) << level;
  }
}

TEST_F(QualityComponentsTest, EventTriggerRaisesTheLevelsEventOrItsDefault) {
  controller_.SetQualityLevel(1);
  auto& trigger = Engine::SceneObject::Create("Trigger").AddComponent<QualityEventTrigger>();
  trigger.qualityEvent.resize(2);
  std::string seen;
  trigger.qualityEvent[0].QualitySet += [&] { seen += "L"; };
  trigger.qualityEvent[1].QualitySet += [&] { seen += "M"; };
  trigger.defaultSettings.QualitySet += [&] { seen += "D"; };
  world_.StepFrame(kFrame);
  controller_.SetQualityLevel(3);
  controller_.SetQualityLevel(0);
  // M comes from the first frame at level 1, D from level 3, which lies past the two entries, and
  // L from level 0.
  EXPECT_EQ(seen, "MDL");
}

class ParticlesLimiterTest : public QualityComponentsTest {
 protected:
  // Called before the limiter is added, so that the limiter finds the system with its own values
  // already set.
  Engine::ParticleSystem& AddSystem(Engine::SceneObject& object, int maxParticles, float rate, float distanceRate) {
    auto& system = object.AddComponent<Engine::ParticleSystem>();
    system.main.maxParticles = maxParticles;
    system.emission.rateOverTime = Engine::MinMaxCurve(rate);
    system.emission.rateOverDistance = Engine::MinMaxCurve(distanceRate);
    return system;
  }
};

TEST_F(ParticlesLimiterTest, LevelsBeyondTheListRestoreEachSystemsOwnSettings) {
  auto& root = Engine::SceneObject::Create("Effects");
  auto& child = Engine::SceneObject::Create("Sparks");
  child.Transform().SetParent(&root.Transform());
  auto& inactive = Engine::SceneObject::Create("Smoke");
  inactive.Transform().SetParent(&root.Transform());
  inactive.SetActive(false);
  auto& own = AddSystem(root, 200, 30.0f, 2.0f);
  auto& sparks = AddSystem(child, 0, 5.0f, 0.0f);
  auto& smoke = AddSystem(inactive, 50, 8.0f, 1.0f);

  controller_.SetQualityLevel(0);
  auto& limiter = root.AddComponent<QualityParticlesLimiter>();
  // Its per-level list is scene data: set after creation here, it takes effect at the next level.
  limiter.particlesSettings = {{"LOW", 10, 1.0f, 0.5f}, {"MEDIUM", 0, 4.0f, 0.0f}};
  EXPECT_EQ(limiter.DefaultSettings().size(), 3u) << "inactive descendants are governed too";
  EXPECT_EQ(own.main.cullingMode, Engine::ParticleSystemCullingMode::AlwaysSimulate);
  EXPECT_EQ(smoke.main.cullingMode, Engine::ParticleSystemCullingMode::AlwaysSimulate);

  // The level is 0 already, yet the call must still reach the listeners: this is when the limiter
  // first uses the new list.
  controller_.SetQualityLevel(0);
  // An entry replaces the system's values and does not just cap them: sparks had a maximum of 0
  // and now gets 10, with emission on.
  for (auto* system : {&own, &sparks, &smoke}) {
    EXPECT_EQ(system->main.maxParticles, 10);
    EXPECT_TRUE(system->emission.enabled);
    EXPECT_EQ(system->emission.rateOverTime.Constant(), 1.0f);
    EXPECT_EQ(system->emission.rateOverDistance.Constant(), 0.5f);
  }
  // The MEDIUM entry has a maximum of 0, which turns emission off although its rate is 4.
  controller_.SetQualityLevel(1);
  EXPECT_FALSE(own.emission.enabled);

  // Both levels lie past the two entries, so each system gets back what it had before the limiter
  // came, including the emission that level 1 switched off.
  for (int level : {2, 3}) {
    controller_.SetQualityLevel(level);
    EXPECT_EQ(own.main.maxParticles, 200);
    EXPECT_EQ(own.emission.rateOverTime.Constant(), 30.0f);
    EXPECT_EQ(own.emission.rateOverDistance.Constant(), 2.0f);
    EXPECT_TRUE(own.emission.enabled);
    EXPECT_EQ(sparks.main.maxParticles, 0);
    EXPECT_FALSE(sparks.emission.enabled) << "its captured maximum was 0";
    EXPECT_EQ(smoke.main.maxParticles, 50);
    EXPECT_TRUE(smoke.emission.enabled);
  }
}

TEST_F(ParticlesLimiterTest, DefaultEntriesSwitchEmissionOffAndNothingToGovernRemovesTheLimiter) {
  auto& object = Engine::SceneObject::Create("Fire");
  auto& system = AddSystem(object, 100, 10.0f, 0.0f);
  // The list is left as created. The maximum of 0 at all four levels comes from the entries a new
  // limiter starts with, not from the system's own 100.
  object.AddComponent<QualityParticlesLimiter>();
  for (int level = 0; level < 4; ++level) {
    controller_.SetQualityLevel(level);
    EXPECT_FALSE(system.emission.enabled) << level;
    EXPECT_EQ(system.main.maxParticles, 0) << level;
  }

  auto& empty = Engine::SceneObject::Create("Nothing");
  empty.AddComponent<QualityParticlesLimiter>().dontChangeChilds = true;
  world_.StepFrame(kFrame);
  EXPECT_EQ(empty.GetComponent<QualityParticlesLimiter>(), nullptr);
}

TEST_F(QualityComponentsTest, ButtonShowsTheLevelNameAndStepsTheLevel) {
  controller_.SetQualityLevel(2);
  auto& object = Engine::SceneObject::Create("QualityButton");
  auto& text = object.AddComponent<Engine::Text>();
  auto& button = object.AddComponent<QualityButton>();
  button.title = &text;
  world_.StepFrame(kFrame);
  EXPECT_EQ(text.GetText(), "HIGH");
  button.SetNextQuality();
  EXPECT_EQ(text.GetText(), "ULTRA");
  button.SetNextQuality();
  EXPECT_EQ(text.GetText(), "LOW");
  // Steps the opposite way to SetNextQuality and wraps as well: from 0 to 3.
  button.SwitchQuality();
  EXPECT_EQ(text.GetText(), "ULTRA");
  button.SetQuality(QualityType::MEDIUM);
  EXPECT_EQ(text.GetText(), "MEDIUM");
}

// Real time is moved by hand; the window keeps roughly the last second of frames.
class FrameRateProbeTest : public QualityComponentsTest {
 protected:
  FrameRateProbeTest() {
    Engine::Clock::SetSteadySource([this] { return world_.Clocks().start + elapsed_; });
  }
  // The source captures this fixture, so it has to be taken out before the fixture is gone.
  ~FrameRateProbeTest() override { Engine::Clock::SetSteadySource(nullptr); }

  // Real time moves before the step, so the frame already sees it. The game clock advances by
  // kFrame whatever the value of each, so only real time can change the count.
  void RunFrames(int count, std::chrono::microseconds each) {
    for (int i = 0; i < count; ++i) {
      elapsed_ += each;
      world_.StepFrame(kFrame);
    }
  }

  std::chrono::microseconds elapsed_{0};
};

TEST_F(FrameRateProbeTest, LogsTooLowWhenTheFramesOfTheLastSecondPlusTheMarginMissTheTarget) {
  struct Case {
    std::chrono::microseconds frame;
    int counted;
    bool tooLow;
  };
  // One second holds about 48.5 frames of 20.6 ms, counted as 49, or 49.5 frames of 20.2 ms,
  // counted as 50. The warning limit lies between the two counts.
  const Case cases[] = {{std::chrono::microseconds(20600), 49, true}, {std::chrono::microseconds(20200), 50, false}};
  auto& game = GameController::Instance();
  for (const auto& c : cases) {
    // Lines left by the first case could satisfy the checks of the second, or break its check that
    // no warning was logged.
    logs_.Clear();
    auto& probe = Engine::SceneObject::Create("Probe").AddComponent<QualityAndroidSetting>();
    game.SetGameState(GameState::STAGE);
    EXPECT_FALSE(probe.Active);
    // PROLOG starts the measuring and GAMEPLAY ends it and logs the result, so the frames have to
    // run between the two.
    game.SetGameState(GameState::PROLOG);
    EXPECT_TRUE(Logged(Engine::LogKind::Info, "Fps Active"));
    // 200 frames take over 4 s, so the one-second window has dropped its earliest frames by the
    // time it is read.
    RunFrames(200, c.frame);
    EXPECT_EQ(probe.AverageFps(), c.counted);
    game.SetGameState(GameState::GAMEPLAY);
    EXPECT_FALSE(probe.Active);
    EXPECT_TRUE(Logged(Engine::LogKind::Info, "FPS set: 60"));
    EXPECT_TRUE(Logged(Engine::LogKind::Info, "Fps deactive " + std::to_string(c.counted)));
    EXPECT_EQ(Logged(Engine::LogKind::Info, "To low FPS!!!"), c.tooLow);
    // The old probe must be gone before the next case changes the game state, or it would react
    // and log too.
    Engine::Destroy(probe.GameObject());
    world_.StepFrame(kFrame);
  }
}

}  // namespace
