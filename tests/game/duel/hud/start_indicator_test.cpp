/*
 * Takes the start indicator through its cycle: Show pops it up, Play swings the needle, and Stop
 * or a press turns the needle's angle into a score and hides it again. The fixture collects the
 * scores raised by Stopped in a list, so a test can count the stops as well as read their values.
 * Times are counted in frames of 0.02 s, 50 to the second.
 */
#include "game/duel/hud/half_circle_start_indicator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "tests/game/duel/hud/hud_test_support.h"

namespace {

using Engine::Input;
using Game::Gameplay::HalfCircleStartIndicator;

class StartIndicatorTest : public GameTesting::HudTest {
 protected:
  StartIndicatorTest() {
    auto& object = Child(*canvas, "StartIndicator");
    visual = &Child(object, "Visual").Transform();
    needle = &Child(visual->GameObject(), "Needle").Transform();
    visual->GameObject().SetActive(true);
    needle->GameObject().SetActive(true);
    indicator = &object.AddComponent<HalfCircleStartIndicator>();
    indicator->rotator = needle;
    indicator->Stopped += [this](float score) { scores.push_back(score); };
    // Switched on last, so that set-up runs with the rotator in place; set-up then hides the
    // indicator, as the first test checks.
    object.SetActive(true);
  }

  float NeedleZ() const {
    // Euler angles read back between 0 and 360, so a needle at -50 comes out as 310, and 310 - 360
    // gives -50 again.
    float z = needle->LocalEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
  bool Shown() const { return indicator->GameObject().ActiveSelf(); }

  HalfCircleStartIndicator* indicator = nullptr;
  Engine::Transform* visual = nullptr;
  Engine::Transform* needle = nullptr;
  std::vector<float> scores;
};

TEST_F(StartIndicatorTest, HiddenAtCreationItPopsUpWithTheNeedleAtTheLeftEdge) {
  EXPECT_FALSE(Shown());
  EXPECT_EQ(visual->LocalScale(), glm::vec3(0.0f));

  indicator->Show();
  EXPECT_TRUE(Shown());
  EXPECT_NEAR(NeedleZ(), -50.0f, 1e-3f);
  Frames(6);
  EXPECT_GT(visual->LocalScale().x, 0.0f);
  EXPECT_LT(visual->LocalScale().x, 1.0f);
  Frames(7);
  EXPECT_EQ(visual->LocalScale(), glm::vec3(1.0f));
  EXPECT_NEAR(NeedleZ(), -50.0f, 1e-3f) << "the swing waits for Play";
}

TEST_F(StartIndicatorTest, TheSwingCrossesToTheRightEdgeInOneSecondAndBackInTheNext) {
  indicator->Show();
  indicator->Play();
  // 25 frames are half the swing's second. Easing out gives 1 - 0.5 * 0.5 = 0.75, and -50 + 0.75 *
  // 100 = 25.
  Frames(25);
  // Half-way in time, eased out: three quarters of the way from -50 to +50.
  EXPECT_NEAR(NeedleZ(), 25.0f, 0.01f);
  Frames(25);
  EXPECT_NEAR(NeedleZ(), 50.0f, 0.01f);
  Frames(50);
  EXPECT_NEAR(NeedleZ(), -50.0f, 0.01f);
  Frames(50);
  EXPECT_NEAR(NeedleZ(), 50.0f, 0.01f) << "it swings without end";

  indicator->Play();
  EXPECT_NEAR(NeedleZ(), -50.0f, 0.01f) << "Play starts the swing from its beginning";
}

TEST_F(StartIndicatorTest, StoppingScoresTheNeedlesAngleFromTheCentreAndHides) {
  struct Case {
    float angle;
    float score;
  };
  const Case cases[] = {{0.0f, 0.0f}, {50.0f, 1.0f}, {-50.0f, 1.0f}, {25.0f, 0.5f}, {-12.5f, 0.25f}};
  for (const auto& c : cases) {
    scores.clear();
    indicator->Show();
    // Play is not called, so no swing overwrites the angle set here. The score is the distance
    // from the centre divided by 50, whichever the side: -12.5 gives 0.25.
    needle->SetLocalEulerAngles({0.0f, 0.0f, c.angle});
    indicator->Stop();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_NEAR(scores[0], c.score, 1e-4f) << c.angle;
    EXPECT_EQ(HalfCircleStartIndicator::LastScore(), scores[0]);
    Frames(13);
    EXPECT_FALSE(Shown()) << "hidden once its scale is back to 0";
  }

  // The last score belongs to this run of the game.
  Engine::World next;
  // The score is static, yet creating another world sets it back to 0.
  EXPECT_EQ(HalfCircleStartIndicator::LastScore(), 0.0f);
}

TEST_F(StartIndicatorTest, APressStopsTheNeedleOnlyWhileItListensAndNotOnTheInterface) {
  auto& button = Child(*canvas, "Button");
  auto& rect = *button.GetComponent<Engine::RectTransform>();
  // Anchored and pivoted at the bottom left, the button covers 0 to 400 both ways, so (100, 100)
  // hits it and (700, 1500) misses. The Image gives the raycast something to hit.
  rect.SetAnchorsAndPivot({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetSizeDelta({400.0f, 400.0f});
  button.AddComponent<Engine::Image>();
  button.SetActive(true);
  indicator->Show();
  indicator->Play();
  const glm::vec2 onButton{100.0f, 100.0f};
  const glm::vec2 onRoad{700.0f, 1500.0f};

  Frame([&] {
    Input::MoveMouse(onRoad);
    Input::PressMouse(0);
  });
  Frame([&] { Input::ReleaseMouse(0); });
  EXPECT_TRUE(scores.empty()) << "not listening";

  indicator->ListenInput = true;
  Frame([&] {
    Input::MoveMouse(onButton);
    Input::PressMouse(0);
  });
  Frame([&] { Input::ReleaseMouse(0); });
  EXPECT_TRUE(scores.empty()) << "the press landed on a button";

  Frame([&] {
    Input::MoveMouse(onRoad);
    Input::PressMouse(0);
  });
  EXPECT_EQ(scores.size(), 1u);
  Frame([&] { Input::ReleaseMouse(0); });

  // ListenInput is still on after the stop, and Play is not called this time: a touch stops the
  // indicator even when the needle is at rest.
  indicator->Show();
  Frame([&] { Input::TouchBegan(0, onRoad); });
  EXPECT_EQ(scores.size(), 2u) << "a touch stops it too";
}

TEST_F(StartIndicatorTest, ItStaysOverTheCurrentFinishLine) {
  level->finishPosition = AtViewport(0.3f, 0.7f);
  indicator->Show();
  Frames(1);
  const auto* rect = indicator->GameObject().GetComponent<Engine::RectTransform>();
  EXPECT_NEAR(rect->AnchorMin().x, 0.3f, 1e-4f);
  EXPECT_NEAR(rect->AnchorMax().y, 0.7f, 1e-4f);
}

}  // namespace
