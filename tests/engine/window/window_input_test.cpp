/*
 * Feeds hand-made window events to a WindowInput and checks what the game then sees through Input,
 * Application, Screen and the UI. The small builders fill only the fields an event needs; Events
 * applies a batch inside one simulated frame, and the assertions read the state that frame leaves.
 * Since one WindowInput serves the whole test, held buttons, keys and fingers carry over from one
 * batch to the next, and the order of the batches matters.
 */
#include "engine/window/window_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/canvas_scaler.h"
#include "engine/window/window.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using Kind = WindowEvent::Kind;

WindowEvent Mouse(Kind kind, float x, float y, int button = 0, bool fromTouch = false) {
  WindowEvent event;
  event.kind = kind;
  event.x = x;
  event.y = y;
  event.button = button;
  event.fromTouch = fromTouch;
  return event;
}

WindowEvent Finger(Kind kind, std::int64_t finger, float x, float y) {
  WindowEvent event;
  event.kind = kind;
  event.finger = finger;
  event.x = x;
  event.y = y;
  return event;
}

WindowEvent Key(Kind kind, KeyCode key) {
  WindowEvent event;
  event.kind = kind;
  event.key = key;
  return event;
}

// Holds the touch fields under test; the defaulted comparison is what lets ElementsAre match whole
// touches.
struct TouchSeen {
  int fingerId;
  Vector2 position;
  TouchPhase phase;
  bool operator==(const TouchSeen&) const = default;
};

std::vector<TouchSeen> Touches() {
  std::vector<TouchSeen> seen;
  for (const Touch& touch : Input::Touches()) seen.push_back({touch.fingerId, touch.position, touch.phase});
  return seen;
}

// The window's events as the game reads them: the screen is 800 x 600, so a window pixel (x, y)
// from the top left is the screen position (x, 600 - y).
class WindowInputTest : public UiTest {
 protected:
  // One frame's worth of window events, applied where the frame loop's input hook applies them.
  void Events(std::initializer_list<WindowEvent> events) {
    // Events in one call share a frame, so edges such as GetMouseButtonDown are read for the whole
    // batch; a press and a release that must be seen apart need two calls.
    Frame([&] {
      for (const auto& event : events) input.Apply(event);
    });
  }

  WindowInput input;
};

TEST_F(WindowInputTest, ThePrimaryMouseButtonIsAlsoATouch) {
  Events({Mouse(Kind::MouseDown, 100, 200)});
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::MousePosition(), Vector3(100, 400, 0));
  // With no finger down the mouse's touch gets id 0, and keeps it through the move and the release
  // below.
  EXPECT_THAT(Touches(), ElementsAre(TouchSeen{0, {100, 400}, TouchPhase::Began}));

  Events({Mouse(Kind::MouseMove, 110, 190)});
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_THAT(Touches(), ElementsAre(TouchSeen{0, {110, 410}, TouchPhase::Moved}));

  // A lifted touch stays listed with phase Ended for the frame of its release, and is gone in the
  // next.
  Events({Mouse(Kind::MouseUp, 120, 180)});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_THAT(Touches(), ElementsAre(TouchSeen{0, {120, 420}, TouchPhase::Ended}));

  Events({Mouse(Kind::MouseMove, 130, 170)});
  EXPECT_EQ(Input::TouchCount(), 0) << "a mouse that moves with no button held touches nothing";
}

TEST_F(WindowInputTest, OtherButtonsAreOnlyTheMouseAndKeepTheirNumbers) {
  Events({Mouse(Kind::MouseDown, 10, 10, 1), Mouse(Kind::MouseDown, 10, 10, 2)});
  EXPECT_TRUE(Input::GetMouseButtonDown(1)) << "secondary";
  EXPECT_TRUE(Input::GetMouseButtonDown(2)) << "middle";
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(WindowInputTest, FingersGetTheSmallestFreeIdAndTheMouseMadeFromThemIsNoSecondTouch) {
  // The system's own finger ids are large and arbitrary; it also makes a mouse of the first finger.
  Events({Finger(Kind::FingerDown, 9001, 100, 100), Mouse(Kind::MouseDown, 100, 100, 0, true),
          Finger(Kind::FingerDown, 9002, 300, 100)});
  // Three presses give two touches: the mouse event marked fromTouch adds none.
  EXPECT_THAT(Touches(),
              ElementsAre(TouchSeen{0, {100, 500}, TouchPhase::Began}, TouchSeen{1, {300, 500}, TouchPhase::Began}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the made-up mouse still presses the mouse";

  Events({Finger(Kind::FingerUp, 9001, 100, 100), Mouse(Kind::MouseUp, 100, 100, 0, true)});
  Events({Finger(Kind::FingerDown, 9003, 50, 50), Mouse(Kind::MouseDown, 200, 200)});
  // The list is in order of arrival, not of id: 9002 has been down since the first batch and comes
  // first with id 1, then 9003 with the freed 0, then the mouse with 2.
  EXPECT_THAT(Touches(),
              ElementsAre(TouchSeen{1, {300, 500}, TouchPhase::Stationary}, TouchSeen{0, {50, 550}, TouchPhase::Began},
                          TouchSeen{2, {200, 400}, TouchPhase::Began}))
      << "a new finger takes the id the lifted one freed; the real mouse takes the next";
}

TEST_F(WindowInputTest, LosingTheFocusReleasesWhatIsHeldWithItsEdges) {
  Events({Key(Kind::KeyDown, KeyCode::Space), Mouse(Kind::MouseDown, 10, 10), Finger(Kind::FingerDown, 7, 20, 20)});
  Events({WindowEvent{.kind = Kind::FocusLost}});
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The mouse press and the finger are each a touch, and both are still listed in this frame so
  // that the game can see them canceled.
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_FALSE(Application::IsFocused());

  // What the lost focus hid: the finger and the button came up elsewhere. Nothing repeats.
  Events({WindowEvent{.kind = Kind::FocusGained}, Finger(Kind::FingerUp, 7, 20, 20), Mouse(Kind::MouseUp, 10, 10)});
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Application::IsFocused());
}

TEST_F(WindowInputTest, EscapeIsTheBackKeyAndClosingTheWindowQuits) {
  Events({Key(Kind::KeyDown, KeyCode::Escape)});
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Application::QuitRequested()) << "back is the game's to handle";
  Events({WindowEvent{.kind = Kind::Quit}});
  EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(WindowInputTest, AClickInTheWindowReachesTheButtonUnderIt) {
  auto& canvas = MakeCanvas();
  // The offset counts from the canvas centre (400, 300), so (-200, 100) puts the button's centre
  // at (200, 400).
  auto& button = MakeElement(canvas, "Button", {-200, 100}, {100, 50});
  button.GameObject().AddComponent<PointerRecorder>(&journal, "button");
  // The button's centre is at screen (200, 400): window pixel (200, 200) from the top.
  Events({Mouse(Kind::MouseMove, 200, 200)});
  Events({Mouse(Kind::MouseDown, 200, 200)});
  Events({Mouse(Kind::MouseUp, 200, 200)});
  const auto count = [&](const char* entry) { return std::count(journal.begin(), journal.end(), entry); };
  EXPECT_EQ(count("button:Down"), 1);
  EXPECT_EQ(count("button:Up"), 1);
  EXPECT_EQ(count("button:Click"), 1) << "the press is one touch, not a touch and a mouse click";
}

TEST_F(WindowInputTest, AResizedWindowRescalesTheCanvases) {
  auto& canvas = MakeCanvas();
  auto& scaler = canvas.GameObject().AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080, 1920};
  // At 540 x 960 the height gives 960 / 1920 = 0.5 and the width 540 / 1080 = 0.5, so both sides
  // agree on the scale; the canvas then measures 960 / 0.5 = 1920 units high.
  scaler.matchWidthOrHeight = 1;
  Events({WindowEvent{.kind = Kind::Resized, .width = 540, .height = 960}});
  EXPECT_EQ(Screen::Width(), 540);
  EXPECT_EQ(Screen::Height(), 960);
  // The resize arrives during the previous frame; this one lets the scaler work with the new size
  // before the scale is read.
  Frame();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(canvas.GetRectTransform().Rect().height, 1920);

  // Window pixels now count from the new top: (100, 60) is screen (100, 900).
  Events({Mouse(Kind::MouseDown, 100, 60)});
  EXPECT_EQ(Input::MousePosition(), Vector3(100, 900, 0));
}

}  // namespace
}  // namespace Engine::Testing
