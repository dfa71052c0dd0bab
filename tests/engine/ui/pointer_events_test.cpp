/*
 * Sends mouse and touch input through the event system and checks which objects are told about it,
 * and in what order. The fixture nests a button inside a panel and gives both a recorder that
 * writes to one shared journal, so a single list shows how events climb from child to parent.
 * Tests that care about a later step clear the journal first. Points are offsets from the centre,
 * where the button covers 50 by 25 to either side and the panel 150.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

class PointerEventsTest : public UiTest {
 protected:
  PointerEventsTest() {
    canvas = &MakeCanvas();
    panel = &MakeElement(*canvas, "Panel", {0, 0}, {300, 300});
    panel->GameObject().AddComponent<PointerRecorder>(&journal, "panel");
    button = &MakeElement(*panel, "Button", {0, 0}, {100, 50});
    button->GameObject().AddComponent<PointerRecorder>(&journal, "button");
  }
  Canvas* canvas;
  Panel* panel;
  Panel* button;
};

TEST_F(PointerEventsTest, ClickGoesToTheTopMostHandlerOnce) {
  MoveTo(ScreenCenter({0, 0}));
  Press(ScreenCenter({0, 0}));
  Release(ScreenCenter({0, 0}));
  // Entering reaches the button and then its parent, while down, up and click stop at the button,
  // although the panel records them too.
  EXPECT_THAT(journal, ElementsAre("button:Enter", "panel:Enter", "button:Down", "button:Up", "button:Click"));
}

TEST_F(PointerEventsTest, ReleaseElsewhereIsNoClick) {
  Press(ScreenCenter({0, 0}));
  journal.clear();
  // This point is off the button but still on the panel.
  Release(ScreenCenter({0, 100}));
  // A release away from the hovered object refreshes the whole hover chain.
  EXPECT_THAT(journal, ElementsAre("button:Up", "button:Exit", "panel:Exit", "panel:Enter"));
}

TEST_F(PointerEventsTest, MovingBetweenSiblingsOnlyExitsWhatWasLeft) {
  MoveTo(ScreenCenter({0, 0}));
  journal.clear();
  MoveTo(ScreenCenter({0, 100}));
  MoveTo(ScreenCenter({500, 0}));
  // The first move stays on the panel, so the button alone is left; the second leaves the panel as
  // well.
  EXPECT_THAT(journal, ElementsAre("button:Exit", "panel:Exit"));
}

TEST_F(PointerEventsTest, DragStartsPastTheThreshold) {
  Drag(ScreenCenter({0, 0}), ScreenCenter({0, 5}), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "button:BeginDrag"), 0) << "5 pixels stay under the threshold";
  journal.clear();
  // Three steps give three drag events, and the first step already passes the threshold, so
  // BeginDrag comes before them.
  Drag(ScreenCenter({0, 0}), ScreenCenter({30, 0}), 3);
  // The pressed object is also the dragged one, so its click survives the drag.
  EXPECT_THAT(journal, ElementsAre("button:Down", "button:BeginDrag", "button:Drag", "button:Drag", "button:Drag",
                                   "button:Up", "button:Click", "button:EndDrag"));
}

TEST_F(PointerEventsTest, DragOfAnotherObjectCancelsTheClick) {
  // These two handlers split the roles: the press finds the item's click handler, while the drag
  // climbs to the list, the nearest object that handles it. Both count through pointers to locals
  // of the test, which they do not own.
  struct DragOnly : Behaviour, IDragHandler {
    explicit DragOnly(int* drags) : drags_(drags) {}
    void OnDrag(PointerEventData&) override { ++*drags_; }
    int* drags_;
  };
  struct ClickOnly : Behaviour, IPointerClickHandler {
    explicit ClickOnly(int* clicks) : clicks_(clicks) {}
    void OnPointerClick(PointerEventData&) override { ++*clicks_; }
    int* clicks_;
  };
  int drags = 0;
  int clicks = 0;
  auto& list = MakeElement(*canvas, "List", {200, 0}, {100, 200});
  list.GameObject().AddComponent<DragOnly>(&drags);
  auto& item = MakeElement(list, "Item", {0, 0}, {100, 50});
  item.GameObject().AddComponent<ClickOnly>(&clicks);

  Drag(ScreenCenter({200, 0}), ScreenCenter({200, 40}), 4);
  EXPECT_EQ(drags, 4);
  EXPECT_EQ(clicks, 0) << "the drag went to the list, so the item's press is no click";
  Click(ScreenCenter({200, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventsTest, ScrollGoesToTheObjectUnderThePointer) {
  // Move and scroll share one frame, so the scroll must use the new pointer position. That point
  // is above the button, so the panel gets it.
  Frame([] {
    Input::MoveMouse(ScreenCenter({0, 100}));
    Input::ScrollMouse({0, 3});
  });
  EXPECT_EQ(journal.back(), "panel:Scroll:3");
}

TEST_F(PointerEventsTest, TouchesDriveTheirOwnPointers) {
  Frame([] { Input::TouchBegan(4, ScreenCenter({0, 0})); });
  Frame([] { Input::TouchEnded(4, ScreenCenter({0, 0})); });
  // A lifted finger no longer hovers over anything, so the exits follow the click without a
  // further move.
  EXPECT_THAT(journal, ElementsAre("button:Enter", "panel:Enter", "button:Down", "button:Up", "button:Click",
                                   "button:Exit", "panel:Exit"));
  journal.clear();
  // Began and ended arrive together here, so the press must not be lost because the touch is
  // already over when the frame handles it.
  Frame([] {
    Input::TouchBegan(1, ScreenCenter({0, 0}));
    Input::TouchEnded(1, ScreenCenter({0, 0}));
  });
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "button:Click"), 1) << "a tap within one frame still clicks";
}

TEST_F(PointerEventsTest, ThrowingHandlerIsLoggedAndTheOthersRun) {
  struct Thrower : Behaviour, IPointerClickHandler {
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("handler failed"); }
  };
  // The thrower sits on the same object as the recorder, so a single click has to reach both.
  button->GameObject().AddComponent<Thrower>();
  Click(ScreenCenter({0, 0}));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "button:Click"), 1);
  EXPECT_TRUE(Logged(LogKind::Exception, "handler failed"));
}

}  // namespace
}  // namespace Engine::Testing
