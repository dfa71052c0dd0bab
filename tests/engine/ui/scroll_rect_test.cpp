#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

// A 200 x 200 view at the screen's centre over a 200 x 1000 column whose top starts at the view's
// top; only vertical scrolling. The column can travel 800 units.
class ScrollRectTest : public UiTest {
 protected:
  ScrollRectTest() : canvas(MakeCanvas()) {
    auto& view = MakeElement<Image>(canvas, "Viewport", {0, 0}, {200, 200});
    view.GameObject().AddComponent<RectMask2D>();
    scroll = &view.GameObject().AddComponent<ScrollRect>();
    auto& column = MakeElement<Panel>(view, "Content", {0, 0}, {200, 1000});
    content = &column.GetRectTransform();
    content->SetAnchorsAndPivot({0.5f, 1}, {0.5f, 1});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
  }
  // An item along the content's top edge, `top` units below it and 100 high.
  Image& MakeItem(float top) {
    auto& item = MakeElement<Image>(*content->GameObject().GetComponent<Panel>(), "Item", {0, 0}, {200, 100});
    auto& rect = item.GetRectTransform();
    rect.SetAnchorsAndPivot({0.5f, 1}, {0.5f, 1});
    rect.SetAnchoredPosition({0, -top});
    return item;
  }
  float Y() const { return content->AnchoredPosition().y; }
  // Drags from the view's centre by `distance` upwards over `frames` frames, optionally without
  // releasing.
  void DragUp(float distance, int frames, bool release = true, Vector2 start = {0, 0}) {
    const Vector2 from = ScreenCenter(start);
    const Vector2 to = from + Vector2(0, distance);
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / frames));
    if (release) Release(to);
  }

  Canvas& canvas;
  ScrollRect* scroll;
  RectTransform* content;
};

TEST_F(ScrollRectTest, ClampedDragFollowsThePointerAndStopsAtTheEnd) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  DragUp(300, 10);
  // The drag begins once the pointer has moved 30 of the 300 units.
  EXPECT_FLOAT_EQ(Y(), 270);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 270.0f / 800, 1e-5f);
  DragUp(2000, 10);
  EXPECT_FLOAT_EQ(Y(), 800) << "clamped at the bottom end";
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
  DragUp(-3000, 10);
  EXPECT_FLOAT_EQ(Y(), 0) << "clamped at the top end";
}

TEST_F(ScrollRectTest, ElasticOverDragSpringsBack) {
  scroll->movementType = ScrollRect::MovementType::Elastic;
  DragUp(-130, 10, false);
  const float held = Y();
  EXPECT_LT(held, 0);
  EXPECT_GT(held, -117) << "past the edge the content moves less than the pointer";
  Release(ScreenCenter({0, -130}));
  Frames(120);
  EXPECT_NEAR(Y(), 0, 0.01f);
  EXPECT_EQ(scroll->Velocity(), Vector2(0));
}

TEST_F(ScrollRectTest, InertiaDeceleratesByTheRateEachSecond) {
  DragUp(100, 5);
  const float releasedAt = Y();
  const float v0 = scroll->Velocity().y;
  ASSERT_GT(v0, 100);
  Frames(60);
  EXPECT_NEAR(scroll->Velocity().y / v0, scroll->decelerationRate, 1e-3f) << "after one second";

  Frames(600);
  EXPECT_EQ(scroll->Velocity(), Vector2(0)) << "it comes to rest";
  // Moving v, then v r, v r^2... a frame each, with r the rate over one frame.
  const float r = std::pow(scroll->decelerationRate, static_cast<float>(kFrame));
  const float expectedTravel = v0 * static_cast<float>(kFrame) * r / (1 - r);
  EXPECT_NEAR(Y() - releasedAt, expectedTravel, 1.0f);
}

TEST_F(ScrollRectTest, FlickTowardsTheEndStopsThere) {
  struct Case {
    ScrollRect::MovementType type;
    int settleFrames;
  };
  for (auto c : {Case{ScrollRect::MovementType::Clamped, 300}, Case{ScrollRect::MovementType::Elastic, 600}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    content->SetAnchoredPosition({0, 700});
    scroll->movementType = c.type;
    DragUp(90, 3);
    Frames(c.settleFrames);
    EXPECT_NEAR(Y(), 800, 0.01f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0));
  }
}

TEST_F(ScrollRectTest, NormalizedPositionAndScrollbar) {
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(Y(), 600);

  auto& track = MakeElement<Image>(canvas, "Scrollbar", {150, 0}, {20, 200});
  auto& handle = MakeElement<Image>(track, "Handle", {0, 0}, {0, 0});
  auto& bar = track.GameObject().AddComponent<Scrollbar>();
  bar.handleRect = &handle.GetRectTransform();
  bar.direction = Scrollbar::Direction::BottomToTop;
  scroll->SetVerticalScrollbar(&bar);
  Frames(1);
  EXPECT_FLOAT_EQ(bar.Size(), 0.2f);
  EXPECT_FLOAT_EQ(bar.Value(), 0.25f);

  bar.SetValue(1);
  EXPECT_FLOAT_EQ(Y(), 0) << "the bar moves the content";
  Frames(1);
  EXPECT_FLOAT_EQ(handle.GetRectTransform().GetWorldCorners()[2].y, 400) << "handle at the top of its track";
}

TEST_F(ScrollRectTest, DraggingTheScrollbarHandleScrolls) {
  auto& track = MakeElement<Image>(canvas, "Scrollbar", {150, 0}, {20, 200});
  auto& handle = MakeElement<Image>(track, "Handle", {0, 0}, {0, 0});
  auto& bar = track.GameObject().AddComponent<Scrollbar>();
  bar.handleRect = &handle.GetRectTransform();
  bar.direction = Scrollbar::Direction::BottomToTop;
  scroll->SetVerticalScrollbar(&bar);
  scroll->SetVerticalNormalizedPosition(1);
  Frames(1);
  // The handle covers the top fifth of the track: 60 to 100 above the centre. Grab its middle and
  // pull it down by half the track's travel of 160.
  Drag(ScreenCenter({150, 80}), ScreenCenter({150, 0}), 4);
  EXPECT_NEAR(bar.Value(), 0.5f, 1e-4f);
  EXPECT_NEAR(Y(), 400, 0.01f);
  // Grabbed near its lower edge and pulled down by 40: the handle keeps where it was held.
  Drag(ScreenCenter({150, -15}), ScreenCenter({150, -55}), 4);
  EXPECT_NEAR(bar.Value(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, CloneScrollsItsOwnContent) {
  auto& copy = Instantiate(scroll->GameObject(), &canvas.Transform());
  auto* copied = copy.GetComponent<ScrollRect>();
  ASSERT_NE(copied, nullptr);
  ASSERT_NE(copied->content.Get(), nullptr);
  EXPECT_NE(copied->content.Get(), content);
  EXPECT_EQ(&copied->content->GameObject().Transform().Parent()->GameObject(), &copy);
  copied->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(copied->content->AnchoredPosition().y, 800);
  EXPECT_FLOAT_EQ(Y(), 0) << "the original stays";
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
  scroll->scrollSensitivity = 10;
  Frame([] {
    Input::MoveMouse(ScreenCenter({0, 0}));
    Input::ScrollMouse({0, -3});
  });
  EXPECT_FLOAT_EQ(Y(), 30) << "the wheel turned down shows what is below";
}

TEST_F(ScrollRectTest, DraggingAnItemScrollsInsteadOfClicking) {
  auto& item = MakeItem(0);  // spans the view's upper half
  int clicks = 0;
  item.GameObject().AddComponent<Button>().onClick += [&clicks] { ++clicks; };
  DragUp(100, 5, true, {0, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_GT(Y(), 60);
  Frames(600);
  scroll->SetVerticalNormalizedPosition(1);
  Click(ScreenCenter({0, 50}));
  EXPECT_EQ(clicks, 1) << "a click without movement still reaches the item";
}

TEST_F(ScrollRectTest, ClipsWhatScrolledOutOfView) {
  MakeItem(250);  // below the view until scrolled
  EXPECT_THAT(TopNames(ScreenCenter({0, 0})), ::testing::ElementsAre("Content", "Viewport"));
  EXPECT_THAT(TopNames(ScreenCenter({0, -175})), ::testing::IsEmpty()) << "below the view";
  scroll->SetVerticalNormalizedPosition(1 - 100.0f / 800);
  EXPECT_THAT(TopNames(ScreenCenter({0, -75})), ::testing::ElementsAre("Item", "Content", "Viewport"));
  EXPECT_THAT(TopNames(ScreenCenter({0, -125})), ::testing::IsEmpty()) << "the part still below the view";
}

}  // namespace
}  // namespace Engine::Testing
