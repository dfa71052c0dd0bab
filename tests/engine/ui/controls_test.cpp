/*
 * Drives buttons, toggles and sliders with simulated pointer input and checks their values, events
 * and colours. Each test builds its controls on the fixture's canvas, sends presses, moves and
 * drags at screen positions that ScreenCenter makes from offsets to the middle of the screen, and
 * then reads the result. Where a loop builds a control per case at the same place, it deactivates
 * the old one before the next is made, so that only the new one can take the input.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

// Holds the canvas and one click counter, which the buttons from MakeButton share.
class ControlsTest : public UiTest {
 protected:
  ControlsTest() : canvas(MakeCanvas()) {}

  // The listener captures the fixture, so a test with several buttons sees the sum of their clicks
  // and has to reset the counter itself between cases.
  Button& MakeButton(Vector2 center) {
    auto& image = MakeElement<Image>(canvas, "Button", center, {100, 40});
    auto& button = image.GameObject().AddComponent<Button>();
    button.onClick += [this] { ++clicks; };
    return button;
  }

  Canvas& canvas;
  int clicks = 0;
};

TEST_F(ControlsTest, ClickRaisesOnClickOnce) {
  MakeButton({0, 0});
  Click(ScreenCenter({0, 0}));
  EXPECT_EQ(clicks, 1);
  Frames(10);
  EXPECT_EQ(clicks, 1) << "holding still after the release clicks nothing more";
}

// Each way of switching a button off is tried on a fresh button, since the changes are not undone.
TEST_F(ControlsTest, NoClickWhenNotInteractable) {
  struct Case {
    const char* name;
    std::function<void(Button&)> change;
  };
  const Case cases[] = {
      {"button not interactable", [](Button& b) { b.SetInteractable(false); }},
      {"group not interactable", [](Button& b) { b.GameObject().AddComponent<CanvasGroup>().interactable = false; }},
      {"disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& button = MakeButton({0, 0});
    c.change(button);
    clicks = 0;
    Click(ScreenCenter({0, 0}));
    EXPECT_EQ(clicks, 0);
    // The next button is made at the same centre, so this one must be out of the pointer's way.
    button.GameObject().SetActive(false);
  }
}

// Walks one button through its states in order; each step starts from the state the previous one
// left, so the steps cannot be rearranged.
TEST_F(ControlsTest, ColourTintFollowsTheState) {
  auto& button = MakeButton({0, 0});
  auto* image = button.GetComponent<Image>();
  const auto& colors = button.colors;
  // Colours fade over time, so the renderer's colour is compared only after ten frames have let
  // the fade end.
  auto settle = [&] { Frames(10); };

  MoveTo(ScreenCenter({0, 0}));
  settle();
  EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_EQ(image->RendererColor(), colors.highlightedColor);
  Press(ScreenCenter({0, 0}));
  settle();
  EXPECT_EQ(image->RendererColor(), colors.pressedColor);
  Release(ScreenCenter({0, 0}));
  // The pointer has to leave the button first, or the highlight would hide whether it is still
  // selected.
  MoveTo(ScreenCenter({300, 0}));
  settle();
  EXPECT_EQ(button.CurrentSelectionState(), Selectable::SelectionState::Selected) << "a pressed button keeps the selection";
  Click(ScreenCenter({300, 200}));
  settle();
  EXPECT_EQ(image->RendererColor(), colors.normalColor) << "pressing elsewhere ends the selection";
  button.GameObject().AddComponent<CanvasGroup>().interactable = false;
  settle();
  EXPECT_EQ(image->RendererColor(), colors.disabledColor);
}

// The counting listener from MakeButton is added before the throwing one. Two clicks must give two
// counts and two logged exceptions, so the first exception neither ends the test nor blocks the
// second click.
TEST_F(ControlsTest, ThrowingListenerIsLoggedAndInputGoesOn) {
  auto& button = MakeButton({0, 0});
  button.onClick += [] { throw std::runtime_error("listener failed"); };
  Click(ScreenCenter({0, 0}));
  Click(ScreenCenter({0, 0}));
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(CountLogs(LogKind::Exception), 2);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
  auto& group = SceneObject::Create("Group").AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    // Centres at 0, 120 and 240 with a width of 100 leave gaps of 20, so a click hits one toggle.
    auto& image = MakeElement<Image>(canvas, "Toggle" + std::to_string(i), {i * 120.0f, 0}, {100, 40});
    auto& toggle = image.GameObject().AddComponent<Toggle>();
    // State and group are set before the listener is added, so the list of changes holds only what
    // the clicks cause.
    toggle.SetIsOn(i == 0);
    toggle.SetGroup(&group);
    toggle.onValueChanged += [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? ":on" : ":off")); };
    toggles.push_back(&toggle);
  }
  // Toggle 0 is on at this point. Switching toggle 2 on makes the group switch toggle 0 off, and
  // the expected list also fixes the order: off is heard before on.
  Click(ScreenCenter({240, 0}));
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"0:off", "2:on"}));

  Click(ScreenCenter({240, 0}));
  EXPECT_TRUE(toggles[2]->IsOn()) << "the last one on cannot be switched off";
  group.allowSwitchOff = true;
  Click(ScreenCenter({240, 0}));
  EXPECT_FALSE(group.AnyTogglesOn());
}

struct SliderCase {
  const char* name;
  Slider::Direction direction;
  bool wholeNumbers;
  Vector2 pressAt;  // relative to the track's centre; the track is 200 x 20
  float expected;
};

// The value is the pointer's share of the track's length times the maximum of 10. Pressing 50
// right of the centre gives (50 + 100) / 200 = 0.75, hence 7.5, or 2.5 when the direction is
// reversed. Pressing at -52 gives 0.24, hence 2.4, which whole numbers round to 2.
TEST_F(ControlsTest, SliderTakesTheValueUnderThePointer) {
  const SliderCase cases[] = {
      {"left to right", Slider::Direction::LeftToRight, false, {50, 0}, 7.5f},
      {"right to left", Slider::Direction::RightToLeft, false, {50, 0}, 2.5f},
      {"whole numbers", Slider::Direction::LeftToRight, true, {-52, 0}, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& track = MakeElement<Image>(canvas, "Slider", {0, 100}, {200, 20});
    auto& handleArea = MakeElement<Panel>(track, "Handle Area", {0, 0}, {0, 0});
    handleArea.GetRectTransform().Stretch();
    // Takes the stretched panel out of the pointer's hit test, as it covers the whole track.
    handleArea.raycastTarget = false;
    auto& handle = MakeElement<Image>(handleArea, "Handle", {0, 0}, {10, 20});
    auto& slider = track.GameObject().AddComponent<Slider>();
    slider.handleRect = &handle.GetRectTransform();
    slider.direction = c.direction;
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(c.wholeNumbers);
    // The listener comes after the range and whole number settings, so one entry means that the
    // press changed the value once and the release added nothing.
    std::vector<float> heard;
    slider.onValueChanged += [&heard](float v) { heard.push_back(v); };

    Press(ScreenCenter(Vector2(0, 100) + c.pressAt));
    Release(ScreenCenter(Vector2(0, 100) + c.pressAt));
    EXPECT_NEAR(slider.Value(), c.expected, 1e-4f);
    EXPECT_EQ(heard.size(), 1u);
    // Corner 0 is the handle's left edge and the handle is 10 wide, so adding 5 gives its centre,
    // here taken relative to the middle of the screen. A value of 2 out of 10 puts it at -100 +
    // 200 * 0.2 = -60.
    const float handleX = handle.GetRectTransform().GetWorldCorners()[0].x + 5 - ScreenCenter({0, 0}).x;
    const float normalized = c.direction == Slider::Direction::RightToLeft ? 1 - c.expected / 10 : c.expected / 10;
    EXPECT_NEAR(handleX, -100 + 200 * normalized, 1e-3f) << "the handle sits at the value";
    track.GameObject().SetActive(false);
  }
}

// Uses a fill in place of a handle and leaves the range at its default of 0 to 1. Dragging from
// the left end to the centre covers 100 of 200 units, so the value is 0.5 and the fill 100 wide.
TEST_F(ControlsTest, SliderFollowsADrag) {
  auto& track = MakeElement<Image>(canvas, "Slider", {0, 0}, {200, 20});
  auto& fillArea = MakeElement<Panel>(track, "Fill Area", {0, 0}, {0, 0});
  fillArea.GetRectTransform().Stretch();
  auto& fill = MakeElement<Image>(fillArea, "Fill", {0, 0}, {0, 0});
  auto& slider = track.GameObject().AddComponent<Slider>();
  slider.fillRect = &fill.GetRectTransform();
  Drag(ScreenCenter({-100, 0}), ScreenCenter({0, 0}), 4);
  EXPECT_NEAR(slider.Value(), 0.5f, 1e-4f);
  EXPECT_NEAR(fill.GetRectTransform().Rect().width, 100, 1e-3f) << "the fill grows to the value";
  Drag(ScreenCenter({0, 0}), ScreenCenter({300, 0}), 4);
  EXPECT_FLOAT_EQ(slider.Value(), 1) << "a drag past the end stops at the maximum";
}

}  // namespace
}  // namespace Engine::Testing
