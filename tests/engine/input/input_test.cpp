/*
 * Drives the static Input state by hand, frame by frame, and checks what a game would read from
 * it. A frame starts with BeginFrame, then presses, releases and touches are fed in, and the
 * getters are read before the next BeginFrame ends the one-frame edges and drops finished touches.
 * The fixture resets this process-wide state around each test, and its Key and Mouse helpers pack
 * held, down and up into one value so that a whole state compares at once. Screen is static too,
 * but is tested without the fixture.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/core/exception.h"
#include "engine/input/screen.h"

namespace Engine {
namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  // Resetting afterwards as well keeps a key that is still held at the end, such as A in the
  // any-key test, from reaching tests that do not use this fixture.
  void TearDown() override { Input::Reset(); }

  struct KeyState {
    bool held, down, up;
    friend bool operator==(const KeyState&, const KeyState&) = default;
  };
  static KeyState Key(KeyCode key) { return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)}; }
  static KeyState Mouse(int button) {
    return {Input::GetMouseButton(button), Input::GetMouseButtonDown(button), Input::GetMouseButtonUp(button)};
  }
};

TEST_F(InputTest, KeyEdgesLastOneFrame) {
  // Each step: what happens in the frame, then the state the game reads.
  enum class Event { None, Press, Release, PressAndRelease };
  struct Step {
    Event event;
    KeyState expected;
  };
  // The steps share one running state, so their order matters: the third is a repeat only because
  // the first press is still held.
  const Step steps[] = {
      {Event::Press, {true, true, false}},   {Event::None, {true, false, false}},
      {Event::Press, {true, false, false}},  // a repeat while held is no new press
      {Event::Release, {false, false, true}}, {Event::None, {false, false, false}},
      {Event::PressAndRelease, {false, true, true}}, {Event::None, {false, false, false}},
  };
  int frame = 0;
  for (const auto& step : steps) {
    Input::BeginFrame();
    if (step.event == Event::Press || step.event == Event::PressAndRelease) Input::PressKey(KeyCode::Space);
    // The release goes in after the press, so a tap within one frame ends with held false but both
    // edges true, and a game that polls once per frame still notices it.
    if (step.event == Event::Release || step.event == Event::PressAndRelease) Input::ReleaseKey(KeyCode::Space);
    EXPECT_EQ(Key(KeyCode::Space), step.expected) << "frame " << frame;
    // Escape is never pressed, so a true here would mean that one key's state leaks into
    // another's.
    EXPECT_EQ(Key(KeyCode::Escape), (KeyState{false, false, false})) << "frame " << frame;
    ++frame;
  }
}

TEST_F(InputTest, MouseButtonsAndAnyKey) {
  Input::BeginFrame();
  EXPECT_FALSE(Input::AnyKey());
  Input::MoveMouse({10, 20});
  Input::PressMouse(0);
  EXPECT_EQ(Mouse(0), (KeyState{true, true, false}));
  EXPECT_EQ(Mouse(1), (KeyState{false, false, false}));
  EXPECT_EQ(Input::MousePosition(), Vector3(10, 20, 0));
  EXPECT_TRUE(Input::AnyKey());
  EXPECT_TRUE(Input::AnyKeyDown());
  Input::BeginFrame();
  EXPECT_FALSE(Input::AnyKeyDown());
  Input::ReleaseMouse(0);
  EXPECT_EQ(Mouse(0), (KeyState{false, false, true}));
  // Out-of-range buttons and keys read as up instead of indexing past the state.
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_FALSE(Input::GetKey(KeyCode::Count));
  Input::BeginFrame();
  Input::PressKey(KeyCode::A);
  EXPECT_TRUE(Input::AnyKeyDown());
}

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
  Input::BeginFrame();
  Input::TouchBegan(4, {100, 100});
  // This has to stop the test on failure, because GetTouch throws for an index past the last
  // touch.
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::AnyKey());

  Input::BeginFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::TouchBegan(9, {5, 5});
  Input::TouchMoved(4, {110, 90});
  Input::TouchMoved(4, {120, 95});
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Moves within a frame add up: from (100, 100) by way of (110, 90) to (120, 95) is (20, -5), not
  // the last hop of (10, 5).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, -5));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 9);

  Input::BeginFrame();
  Input::TouchEnded(4, {120, 95});
  Input::TouchCanceled(9);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The touch ends where it already was, so the delta is zero. The movement of the frame before
  // must not linger.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);

  Input::BeginFrame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), Exception);
}

TEST_F(InputTest, AFingerCanComeBackAfterItEnded) {
  Input::BeginFrame();
  Input::TouchBegan(1, {0, 0});
  Input::TouchEnded(1, {0, 0});
  // The finished touch keeps its entry for this frame, so the same finger gets a second one. After
  // the next BeginFrame the new touch moves to index 0, which means an index does not identify a
  // finger across frames.
  Input::TouchBegan(1, {50, 50});
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  // Moves for an unknown finger are ignored.
  Input::TouchMoved(77, {1, 1});
  EXPECT_EQ(Input::TouchCount(), 2);
  Input::BeginFrame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
}

TEST(ScreenTest, SizeAndDensity) {
  Screen::SetSize(800, 600);
  Screen::SetDpi(326);
  EXPECT_EQ(Screen::Width(), 800);
  EXPECT_EQ(Screen::Height(), 600);
  EXPECT_EQ(Screen::Dpi(), 326);
  // Sizes below 1 are raised to 1, so dividing by the width or height stays defined.
  Screen::SetSize(0, -5);
  EXPECT_EQ(Screen::Width(), 1);
  EXPECT_EQ(Screen::Height(), 1);
  // No fixture restores Screen, so the defaults are put back by hand for later tests.
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  Screen::SetDpi(Screen::kDefaultDpi);
}

}  // namespace
}  // namespace Engine
