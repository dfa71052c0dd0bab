/*
 * Runs the speedometer and the boost bar against a real car whose drive state the test writes
 * directly, then steps frames and reads back colours, texts, angles and positions. Each fixture
 * starts the display first, because the car and the canvas come from there, then builds the window
 * inactive, fills in its references and activates it last. Expected animation values follow from
 * the frame count at 0.02 s a frame, so changing a step count or a duration means working out the
 * expected value again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/color.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/duel/camera/gameplay_camera.h"
#include "game/duel/car/gear_change_info.h"
#include "game/duel/hud/booster_window.h"
#include "game/duel/hud/speedometer.h"
#include "tests/game/duel/hud/car_display_test_support.h"

namespace {

using Engine::Color;
using Engine::SceneObject;
using Game::UI::BoosterWindow;
using Game::UI::Speedometer;

// Compares channel by channel with a small tolerance, because blended colours carry float
// rounding; the text tells which check of a loop failed.
void ExpectColor(Color actual, Color expected, const std::string& what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// --- The RPM dial ---

class SpeedometerTest : public GameTesting::CarDisplayTest {
 protected:
  // Needs StartDisplay to have run, since it uses both the canvas and the car. The dial's object
  // stays inactive until all its references are set, so its initialization does not meet
  // half-filled fields.
  Speedometer& MakeDial() {
    auto& object = WindowObject("Speedometer");
    auto& dial = object.AddComponent<Speedometer>();
    auto text = [&](const char* name) {
      auto& child = Child(object, name);
      // Children are created inactive; switching them on here has no visible effect until the
      // dial's own object is activated.
      child.SetActive(true);
      return &child.AddComponent<Engine::Text>();
    };
    auto image = [&](const char* name) {
      auto& child = Child(object, name);
      child.SetActive(true);
      return &child.AddComponent<Engine::Image>();
    };
    dial.carFacade = car;
    auto& needle = Child(object, "Pointer");
    needle.SetActive(true);
    dial.pointer = &needle.Transform();
    dial.speedText = text("Speed");
    dial.gearText = text("Gear");
    dial.rpmText = text("Rpm");
    dial.redSection = image("Red");
    dial.greenSection = image("Green");
    dial.startSectionFillAmount = 0.1f;
    dial.autoInitialize = true;
    // Last on purpose: with autoInitialize set, activation is what brings the dial to life.
    object.SetActive(true);
    return dial;
  }
};

TEST_F(SpeedometerTest, ItMarksTheShiftWindowOfItsCarAndShowsItself) {
  StartDisplay();
  auto& dial = MakeDial();
  // For these numbers red ends at 0.1 + 0.8 * (1 - 8250 / 9000), about 0.167, and green at about
  // 0.211. The difference between them is the visible shift window.
  const auto expected = Speedometer::ShiftWindowFills(8000, 500, 9000, 0.1f);
  EXPECT_FLOAT_EQ(dial.redSection->fillAmount, expected.red);
  EXPECT_FLOAT_EQ(dial.greenSection->fillAmount, expected.green);
  EXPECT_GT(dial.greenSection->fillAmount - dial.redSection->fillAmount, 0.0f);
  // Gives the window 0.4 s to finish its show transition.
  Steps(20);
  EXPECT_EQ(dial.CurrentState(), Utils::UI::Window::State::Shown);
}

TEST_F(SpeedometerTest, EveryFrameTheNeedleAndTheTextsFollowTheDriveState) {
  StartDisplay();
  auto& dial = MakeDial();
  struct Case {
    int rpm;
    float speed;
    int gear;
    float angle;
    const char* speedText;
    const char* rpmText;
  };
  // The needle runs from 90 degrees at 0 RPM to -90 (270) at full RPM.
  const Case cases[] = {
      {0, 0.0f, 1, 90.0f, "0 km/h", "0 RPM"},
      {2250, 12.7f, 1, 45.0f, "12 km/h", "2250 RPM"},
      {6750, -4.0f, 3, 315.0f, "0 km/h", "6750 RPM"},
      {9000, 88.9f, 7, 270.0f, "88 km/h", "9000 RPM"},
  };
  // The needle covers 180 degrees over 9000 RPM: 2250 is a quarter of the way, 90 - 45 = 45, and
  // 6750 gives 90 - 135 = -45, which is read back as 315. Speeds lose their fraction, and a
  // negative speed shows as 0.
  for (const auto& c : cases) {
    car->engineRPM = c.rpm;
    car->speed = c.speed;
    car->gear = c.gear;
    // One frame has to be enough, since the dial reads the car every frame and keeps no delay.
    Steps(1);
    EXPECT_NEAR(dial.pointer->LocalEulerAngles().z, c.angle, 1e-3f) << c.rpm;
    EXPECT_EQ(dial.speedText->GetText(), c.speedText) << c.rpm;
    EXPECT_EQ(dial.gearText->GetText(), std::to_string(c.gear)) << c.rpm;
    EXPECT_EQ(dial.rpmText->GetText(), c.rpmText) << c.rpm;
  }
}

TEST_F(SpeedometerTest, ACorrectShiftFlashesTheGreenSectionAndAMissTheRedOne) {
  StartDisplay();
  auto& dial = MakeDial();
  dial.highlightDuration = 0.1f;
  const Color untouched{0.3f, 0.3f, 0.3f, 1.0f};
  struct Case {
    int rpm;
    bool green;
  };
  // The marked window is 500 RPM wide around 8000, from 7750 to 8250, so 8600 is a shift too late
  // and 6000 one too early.
  const Case cases[] = {{8000, true}, {8600, false}, {6000, false}};
  for (const auto& c : cases) {
    // A grey that neither flash uses, so any write to the wrong section shows up. It is put back
    // for each case because the previous one left its colour behind.
    dial.greenSection->color = untouched;
    dial.redSection->color = untouched;
    car->engineRPM = c.rpm;
    car->GearUp();
    auto& flashed = c.green ? *dial.greenSection : *dial.redSection;
    auto& other = c.green ? *dial.redSection : *dial.greenSection;
    // Checked before any frame runs: the highlight must be set by the shift itself.
    ExpectColor(flashed.color, c.green ? dial.correctHighlightColor : dial.failHighlightColor, "at the shift");
    Steps(2);
    // Two frames are 0.04 s of the 0.1 s flash, so the colour is 0.4 of the way from the highlight
    // to the normal colour.
    const Color halfway = c.green ? Color::Lerp(dial.correctHighlightColor, dial.correctColor, 0.4f)
                                  : Color::Lerp(dial.failHighlightColor, dial.failColor, 0.4f);
    ExpectColor(flashed.color, halfway, "two frames into the flash");
    // Six frames in all make 0.12 s, past the end of the flash, so the colour must have settled
    // exactly on its normal value.
    Steps(4);
    ExpectColor(flashed.color, c.green ? dial.correctColor : dial.failColor, "after the flash");
    ExpectColor(other.color, untouched, "the other section");
  }
}

TEST_F(SpeedometerTest, TheTextsUseThePlayersLanguage) {
  StartDisplay(R"("localization": {"defaultLanguage": "German",
    "languages": [{"name": "German", "cultureInfoName": "de-DE"}],
    "languageTranslationsCollection": {"german": {"speedometer_speed": "{0} km/h", "speedometer_rpm": "{0} U/min"}}})");
  auto& dial = MakeDial();
  car->engineRPM = 4100;
  car->speed = 33.3f;
  Steps(1);
  // This is the line that proves the translation is used; the German speed template reads the same
  // as the built-in one.
  EXPECT_EQ(dial.rpmText->GetText(), "4100 U/min");
  EXPECT_EQ(dial.speedText->GetText(), "33 km/h");
}

// --- The boost bar ---

class BoosterWindowTest : public GameTesting::CarDisplayTest {
 protected:
  // Done in SetUp rather than in a constructor because a fatal assertion needs a function
  // returning void.
  void SetUp() override {
    StartDisplay();
    auto& object = WindowObject("BoosterWindow");
    auto& bar = object.AddComponent<BoosterWindow>();
    // The slider hangs beside the content and not inside it, so the shake, which moves the
    // content, leaves it in place.
    auto& sliderObject = Child(object, "Slider");
    sliderObject.SetActive(true);
    bar.slider = &sliderObject.AddComponent<Engine::Slider>();
    auto& content = Child(object, "Content");
    content.SetActive(true);
    bar.boosterContent = &content.Transform();
    auto& fill = Child(content, "Fill");
    fill.SetActive(true);
    bar.fillImage = &fill.AddComponent<Engine::Image>();
    auto& header = Child(content, "Header");
    header.SetActive(true);
    bar.headerImg = &header.AddComponent<Engine::Image>();
    auto& particles = Child(content, "AboveLimit");
    particles.SetActive(true);
    bar.aboveLimitParticles = &particles.AddComponent<Engine::ParticleSystem>();
    // Black to white makes each colour channel equal to the fill share: a quarter-full tank gives
    // a grey of 0.25.
    bar.boosterEmptyColor = Color{0.0f, 0.0f, 0.0f, 1.0f};
    bar.boosterFullColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    bar.aboveLimit = Color{1.0f, 0.0f, 0.0f, 1.0f};
    bar.autoInitialize = true;
    object.SetActive(true);
    window = &bar;
    window->Show();
    Steps(15);
    ASSERT_EQ(window->CurrentState(), Utils::UI::Window::State::Shown);
    // Taken once the window is fully shown and before any test overfills the tank, so it is the
    // undisturbed position that later checks compare with.
    rest = window->boosterContent->LocalPosition();
  }

  glm::vec3 Rest() const { return rest; }
  // How far the shake has moved the content from rest, whatever the direction.
  float Displacement() const { return glm::length(window->boosterContent->LocalPosition() - Rest()); }

  BoosterWindow* window = nullptr;
  glm::vec3 rest{0.0f};
};

TEST_F(BoosterWindowTest, TheFillFollowsTheTankAndItsColourRunsFromEmptyToFull) {
  EXPECT_EQ(BoosterWindow::Instance(), window);
  const float capacity = car->BoostCapacity();
  for (const float share : {0.0f, 0.25f, 0.5f, 1.0f}) {
    car->boost = capacity * share;
    Steps(1);
    EXPECT_NEAR(window->Fill(), share, 1e-5f) << share;
    ExpectColor(window->fillImage->color, Color::Lerp(window->boosterEmptyColor, window->boosterFullColor, share),
                "fill colour at " + std::to_string(share));
  }
}

TEST_F(BoosterWindowTest, AnOverFullTankTurnsTheBarRedAndShakesItUntilTheTankIsBackAtCapacity) {
  const float capacity = car->BoostCapacity();
  // Well above capacity, so the bar must show full while the colour and the shake report the
  // excess.
  car->boost = capacity * 3.0f;
  float largest = 0.0f;
  // Keeps the largest offset of 30 frames, because a shake may pass close to its rest position in
  // any single frame.
  for (int frame = 0; frame < 30; ++frame) {
    Steps(1);
    largest = std::max(largest, Displacement());
  }
  ExpectColor(window->fillImage->color, window->aboveLimit, "above the limit");
  EXPECT_TRUE(window->aboveLimitParticles->IsPlaying());
  EXPECT_GT(largest, 0.5f) << "the content shakes";
  EXPECT_FLOAT_EQ(window->Fill(), 1.0f) << "the bar is full";

  // Exactly at capacity already counts as no longer over-full.
  car->boost = capacity;
  Steps(1);
  EXPECT_FALSE(window->aboveLimitParticles->IsPlaying());
  EXPECT_EQ(window->boosterContent->LocalPosition(), Rest()) << "back where it rests";
  ExpectColor(window->fillImage->color, window->boosterFullColor, "a full tank");
  Steps(10);
  EXPECT_EQ(window->boosterContent->LocalPosition(), Rest()) << "the shake does not come back by itself";
}

TEST_F(BoosterWindowTest, TheHeaderLightsUpWhileThePlayerBoostsAndDimsAfterwards) {
  window->onOffColorDuration = 0.2f;
  car->boost = car->BoostCapacity();
  struct Case {
    bool boosting;
    int frames;
    float t;
  };
  // Frames of 0.02 s: ten frames fill the 0.2 s; the time is clamped at both ends.
  const Case cases[] = {{true, 5, 0.5f}, {true, 10, 1.0f}, {false, 2, 0.8f}, {false, 20, 0.0f}, {true, 1, 0.1f}};
  // The cases build on each other, as the header's progress carries over. Five frames are 0.1 s of
  // 0.2 s, so 0.5; ten more would reach 1.5 but stop at 1; two frames off take away 0.2 and leave
  // 0.8. Without the clamp, the dimming would start from 1.5 and give 1.3.
  for (const auto& c : cases) {
    car->isBoost = c.boosting;
    Steps(c.frames);
    ExpectColor(window->headerImg->color, Color::Lerp(window->offColor, window->onColor, c.t),
                "header colour at " + std::to_string(c.t));
    // The scale runs on the same progress as the colour, so one value of t checks both.
    const glm::vec3 scale = window->offScale + (window->onScale - window->offScale) * c.t;
    EXPECT_NEAR(window->headerImg->Transform().LocalScale().x, scale.x, 1e-4f) << c.t;
  }
}

TEST_F(BoosterWindowTest, EveryFrameTheGameplayCameraIsToldWhetherThePlayerBoosts) {
  auto& camera = SceneObject::Create("GameplayCamera").AddComponent<Game::GameCore::Utils::GameplayCamera>();
  car->boost = car->BoostCapacity();
  // Repeated and alternating values show that the camera is told in both directions, not just when
  // boosting starts.
  for (const bool boosting : {true, true, false, true, false}) {
    car->isBoost = boosting;
    Steps(1);
    EXPECT_EQ(camera.isBoostOn, boosting);
  }
  window->Hide();
  Steps(15);
  // The camera was last told false, so a hidden bar that still reported would turn it true.
  car->isBoost = true;
  Steps(1);
  EXPECT_FALSE(camera.isBoostOn) << "a hidden bar tells the camera nothing";
}

TEST_F(BoosterWindowTest, AWinnersBarClosesOnceItsTankIsAlmostEmpty) {
  car->isWon = true;
  // Just above the limit at which a winner's bar closes; the last part of this test uses 1.0,
  // which must close it.
  car->boost = 1.5f;
  Steps(5);
  EXPECT_FALSE(window->IsHidden()) << "a winner with boost left keeps the bar";
  car->isWon = false;
  car->boost = 0.5f;
  Steps(5);
  EXPECT_FALSE(window->IsHidden()) << "a car still pulling keeps the bar with an empty tank";
  // No frame runs between this and the next line, so the bar sees both changes together.
  car->isWon = true;
  car->boost = 1.0f;
  // Longer than the waits above, because the bar must also finish its hide transition to reach
  // Hidden.
  Steps(15);
  EXPECT_EQ(window->CurrentState(), Utils::UI::Window::State::Hidden);
}

TEST_F(BoosterWindowTest, HidingTheBarStopsTheShakeAndPuttingItBackShakesAgain) {
  car->boost = car->BoostCapacity() * 2.0f;
  // Lets the shake get under way, so that hiding has something to stop and to put back.
  Steps(10);
  ASSERT_TRUE(window->aboveLimitParticles->IsPlaying());
  window->Hide();
  Steps(15);
  EXPECT_FALSE(window->aboveLimitParticles->IsPlaying());
  EXPECT_EQ(window->boosterContent->LocalPosition(), Rest());
  // The tank was not touched while the bar was hidden, so showing it has to notice the excess
  // again.
  window->Show();
  Steps(15);
  EXPECT_TRUE(window->aboveLimitParticles->IsPlaying()) << "the tank is still over-full";
}

}  // namespace
