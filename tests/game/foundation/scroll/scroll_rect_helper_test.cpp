/*
 * Builds a real canvas with a scroll view and a strip of page-sized items, then drives the
 * snapping helper through direct calls, simulated presses and frame steps. Build lays out the
 * strip before attaching the helper and records its count and end-of-drag events in two vectors,
 * which the tests compare with positions and indices. With n items the strip can travel n - 1
 * pages, so neighbouring snap positions lie 1 / (n - 1) apart. Glides and drags need frames to
 * settle, while instant jumps are read back at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_functions.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game/foundation/scroll/scroll_dot_helper.h"
#include "game/foundation/scroll/scroll_rect_helper.h"
#include "game/foundation/scroll/scrollbar_helper.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Utils::UI {
namespace {

using Engine::Image;
using Engine::SceneObject;
using Engine::Vector2;

// A 200 x 200 view at the screen's centre over a strip of items 200 wide (one page each); the strip
// runs along x for a horizontal list and along y for a vertical one.
class ScrollRectHelperTest : public Engine::Testing::UiTest {
 protected:
  // Expects items_ to be 0, since AddItem places each item from that counter. A test that builds
  // twice has to destroy the first view and reset the counter itself; the event vectors are not
  // cleared here either.
  void Build(int items, bool vertical = false) {
    auto& canvas = MakeCanvas();
    auto& view = MakeElement<Image>(canvas, "Viewport", {0, 0}, {200, 200});
    view.GameObject().AddComponent<Engine::RectMask2D>();
    scroll = &view.GameObject().AddComponent<Engine::ScrollRect>();
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto& strip = MakeElement<Engine::Testing::Panel>(view, "Content", {0, 0}, {200, 200});
    content = &strip.GetRectTransform();
    if (vertical) {
      // Anchor and pivot sit on the starting edge, top or left, so the strip grows away from item
      // 0 and a longer list still begins with that item in view.
      content->SetAnchorsAndPivot({0.5f, 1}, {0.5f, 1});
    } else {
      content->SetAnchorsAndPivot({0, 0.5f}, {0, 0.5f});
    }
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    for (int i = 0; i < items; ++i) AddItem(vertical);
    // The helper is attached only after the content is assigned and filled, so its first count
    // already sees all the items. The two frames at the end let layout and the helper settle
    // before a test reads them.
    helper = &view.GameObject().AddComponent<ScrollRectHelper>();
    helper->snappToItemPos = true;
    helper->ItemsCountChanged += [this](int count) { counts.push_back(count); };
    helper->EndDragIndexEvent += [this](int index) { endIndices.push_back(index); };
    Frames(2);
  }
  // Appends one page at the end of the strip and lengthens the content to match. The counter is
  // raised between the two steps: with two items present the new one is placed at 400, then the
  // content becomes 600 long. Along y the offset is negative because the strip runs downwards.
  SceneObject& AddItem(bool vertical) {
    auto& item = MakeElement<Engine::Testing::Panel>(strip(), "Item" + std::to_string(items_), {0, 0}, {200, 200});
    auto& rect = item.GetRectTransform();
    if (vertical) {
      rect.SetAnchorsAndPivot({0.5f, 1}, {0.5f, 1});
      rect.SetAnchoredPosition({0, -200.0f * items_});
    } else {
      rect.SetAnchorsAndPivot({0, 0.5f}, {0, 0.5f});
      rect.SetAnchoredPosition({200.0f * items_, 0});
    }
    ++items_;
    auto size = content->SizeDelta();
    (vertical ? size.y : size.x) = 200.0f * items_;
    content->SetSizeDelta(size);
    return item.GameObject();
  }
  Engine::Testing::Panel& strip() { return *content->GameObject().GetComponent<Engine::Testing::Panel>(); }
  float Position() { return helper->normalizedPosition(); }

  // These pointers do not own anything: the scene does. They are valid from Build until the object
  // or component behind them is destroyed.
  Engine::ScrollRect* scroll = nullptr;
  Engine::RectTransform* content = nullptr;
  ScrollRectHelper* helper = nullptr;
  // Every value the helper reports is appended in order, so a test can check how often an event
  // fired as well as what it carried.
  std::vector<int> counts;
  std::vector<int> endIndices;
  int items_ = 0;
};

TEST_F(ScrollRectHelperTest, SnapPositionsSpreadEvenlyFromTheStartOfTheAxis) {
  const struct {
    int items;
    bool vertical;
    // Expected normalized position for each index. The vertical axis counts from the bottom, so
    // its first item is at 1: for five items, index 1 is at 1 - 0.25 = 0.75.
    std::vector<float> positions;
  } cases[] = {
      {5, false, {0, 0.25f, 0.5f, 0.75f, 1}},
      {5, true, {1, 0.75f, 0.5f, 0.25f, 0}},
      {1, false, {0}},
      {1, true, {1}},
  };
  for (const auto& c : cases) {
    Build(c.items, c.vertical);
    ASSERT_EQ(helper->ItemsCount(), c.items);
    for (int i = 0; i < c.items; ++i) {
      const std::string label = std::to_string(c.items) + (c.vertical ? " vertical " : " horizontal ") + std::to_string(i);
      // The lookup also stores the index it found as the current target, which is what the next
      // check reads.
      EXPECT_FLOAT_EQ(helper->GetNearestSnappTarget(c.positions[i]), c.positions[i]) << label;
      EXPECT_EQ(helper->GetCurrentTargetIndex(), i) << label;
      // A single item cannot scroll, so only a longer list shows the position in the view.
      if (c.items == 1) continue;
      helper->SetPosition(i, true);
      EXPECT_NEAR(Position(), c.positions[i], 1e-4f) << label;
    }
    if (c.items == 1) {
      // With one item there is nothing to choose between, so even a position halfway along
      // resolves to its only target.
      EXPECT_FLOAT_EQ(helper->GetNearestSnappTarget(0.5f), c.positions[0]);
    }
    // The view is destroyed and a frame stepped before the next case builds a new one. Resetting
    // the counter makes the next strip start at offset 0 again.
    Engine::Destroy(scroll->GameObject());
    Frames(1);
    items_ = 0;
  }
}

TEST_F(ScrollRectHelperTest, NearestTargetPrefersTheLowerIndexOnATie) {
  Build(5);
  // 0.125 is exactly halfway between 0 and 0.25 and has an exact float value, so this is a true
  // tie. At 0.13 the distances are 0.13 and 0.12, and index 1 wins.
  EXPECT_FLOAT_EQ(helper->GetNearestSnappTarget(0.125f), 0.0f);
  EXPECT_EQ(helper->GetCurrentTargetIndex(), 0);
  EXPECT_FLOAT_EQ(helper->GetNearestSnappTarget(0.13f), 0.25f);
  EXPECT_EQ(helper->GetCurrentTargetIndex(), 1);
}

// Negative velocity means the strip moves left, towards higher indices. From 0.6, between index 2
// at 0.5 and index 3 at 0.75, -50 picks 3 and 50 picks 2. At -0.5 the motion is too slow to count
// as a flick, so the nearest item, 2, is taken.
TEST_F(ScrollRectHelperTest, FlickDirectionPicksTheNextItem) {
  Build(5);
  const struct {
    float position;
    float velocity;
    int index;
  } cases[] = {
      {0.6f, -50, 3}, {0.6f, 50, 2}, {0.4f, 50, 1}, {0.4f, -50, 2}, {0.6f, -0.5f, 2}, {0.98f, -50, 4},
  };
  for (const auto& c : cases) {
    helper->SetNormalizedPosition(c.position);
    scroll->SetVelocity({c.velocity, 0});
    helper->GetNextSnappTargetByVelocity();
    EXPECT_EQ(helper->GetCurrentTargetIndex(), c.index) << c.position << " at " << c.velocity;
  }
}

// Five items leave 800 units of travel, so dragging 270 ends near 0.34, closer to 0.25 than to
// 0.5. On the way only the midpoint at 100 units is crossed; the next one, at 300, is not reached,
// hence a single index change.
TEST_F(ScrollRectHelperTest, DragReleasedGlidesOntoAnItemAndReportsIt) {
  Build(5);
  helper->minVelocityToSnap = 0;
  std::vector<int> changes;
  helper->ChangeIndexEvent += [&](int index) { changes.push_back(index); };
  const Vector2 centre = ScreenCenter({0, 0});
  Press(centre);
  for (int i = 1; i <= 10; ++i) MoveTo(centre - Vector2(27.0f * i, 0));
  // Held still until the view's drag velocity has died away, so the release carries no flick.
  Frames(60);
  Release(centre - Vector2(270, 0));
  EXPECT_TRUE(helper->IsSnapping());
  Frames(300);
  EXPECT_FALSE(helper->IsSnapping());
  EXPECT_EQ(helper->GetCurrentTargetIndex(), 1);
  EXPECT_NEAR(Position(), 0.25f, 0.001f);
  EXPECT_EQ(endIndices, std::vector<int>{1});
  EXPECT_EQ(changes, std::vector<int>{1}) << "the index changed once while dragging";
}

// A release faster than minVelocityToSnap does not snap at once: the view coasts first and the
// target is chosen later. Where it comes to rest depends on the coasting, so the final position is
// compared with whichever index was reported instead of a fixed one.
TEST_F(ScrollRectHelperTest, FlickWaitsForTheViewToSlowDown) {
  Build(5);
  helper->minVelocityToSnap = 100;
  const Vector2 centre = ScreenCenter({0, 0});
  Press(centre);
  for (int i = 1; i <= 4; ++i) MoveTo(centre - Vector2(60.0f * i, 0));
  Release(centre - Vector2(240, 0));
  EXPECT_TRUE(helper->IsWaitingForSlowDown());
  EXPECT_GT(helper->velocity(), 100.0f);
  Frames(400);
  EXPECT_FALSE(helper->IsWaitingForSlowDown());
  EXPECT_FALSE(helper->IsSnapping());
  ASSERT_EQ(endIndices.size(), 1u);
  EXPECT_NEAR(Position(), 0.25f * endIndices[0], 0.001f);
  EXPECT_GE(endIndices[0], 1) << "the flick carried the list forward";
}

// Steps and absolute indices beyond either end stop at the end: two forward from 4 stays at 4, -3
// becomes 0 and 99 becomes 4. The step calls return the index they settled on, and the previous
// target stays readable after the move.
TEST_F(ScrollRectHelperTest, StepsAreClampedToTheList) {
  Build(5);
  helper->SetPosition(4, true);
  EXPECT_EQ(helper->SetNextPosition(2), 4);
  EXPECT_EQ(helper->SetPreviousPosition(), 3);
  EXPECT_EQ(helper->GetLastTargetIndex(), 4);
  // The step back glides, unlike the jumps around it, so it needs frames before the position can
  // be checked.
  Frames(300);
  EXPECT_NEAR(Position(), 0.75f, 0.001f);
  helper->SetPosition(-3, true);
  EXPECT_EQ(helper->GetCurrentTargetIndex(), 0);
  // This variant also raises the end-of-drag event, although no drag took place, and reports the
  // clamped index.
  helper->SetPositionWithEndEvent(99, true);
  EXPECT_EQ(endIndices.back(), 4);
}

TEST_F(ScrollRectHelperTest, MoveThatDisablesAtItsEndSwitchesTheListOffAndIgnoresDrags) {
  Build(5);
  // The second argument asks for a glide and the third for switching off on arrival, so the drag
  // below lands while the move is still running.
  helper->SetPosition(3, false, true);
  const Vector2 centre = ScreenCenter({0, 0});
  bool began = false;
  helper->BeginDragValueEvent += [&](float) { began = true; };
  Press(centre);
  MoveTo(centre + Vector2(100, 0));
  Release(centre + Vector2(100, 0));
  EXPECT_FALSE(began) << "drags are ignored while the move runs";
  Frames(300);
  EXPECT_NEAR(Position(), 0.75f, 0.001f);
  EXPECT_FALSE(helper->enabledHelper());
  EXPECT_FALSE(scroll->Enabled());
  EXPECT_FALSE(scroll->GameObject().GetComponent<Image>()->raycastTarget);

  // Reactivating restores both the scroll view and its image as a raycast target, undoing what the
  // finished move switched off.
  helper->SetMovementActive(true);
  EXPECT_TRUE(scroll->Enabled());
  EXPECT_TRUE(scroll->GameObject().GetComponent<Image>()->raycastTarget);
  helper->SetPosition(1, true, true);
  EXPECT_NEAR(Position(), 0.25f, 1e-4f);
  EXPECT_FALSE(scroll->Enabled()) << "a jump that disables at its end switches off at once";
}

TEST_F(ScrollRectHelperTest, EmptyListSwitchesOffInsteadOfMoving) {
  Build(0);
  helper->SetPosition(2);
  EXPECT_FALSE(helper->enabledHelper());
  EXPECT_FALSE(scroll->Enabled());
  // Switched on again so that the second move has something to turn off; otherwise the last check
  // would already hold from the first one.
  helper->SetMovementActive(true);
  helper->SetPositionValue(0.5f, true);
  EXPECT_FALSE(helper->enabledHelper());
}

TEST_F(ScrollRectHelperTest, NewItemIsCountedOnTheNextReadAndGetsADot) {
  Build(5);
  // The page dots: a helper above the view with a template dot carrying a button.
  auto& holder = SceneObject::Create("Dots");
  scroll->Transform().SetParent(&holder.Transform(), false);
  auto& dotsParent = SceneObject::Create("DotsParent");
  auto& origin = SceneObject::Create("Dot");
  origin.AddComponent<Engine::Button>();
  auto& selected = SceneObject::Create("Selected");
  selected.Transform().SetParent(&origin.Transform(), false);
  auto& dotScript = origin.AddComponent<ScrollDotScript>();
  dotScript.selectedContent = &selected;
  // The holder is inactive while the dot helper is added, so its parent and template are assigned
  // before activation sets it running.
  holder.SetActive(false);
  auto& dots = holder.AddComponent<ScrollDotHelper>();
  dots.dotsParent = &dotsParent.Transform();
  dots.dotOrigin = &dotScript;
  holder.SetActive(true);
  Frames(1);
  ASSERT_EQ(dots.Dots().size(), 5u);
  EXPECT_FALSE(origin.ActiveSelf()) << "the template is hidden";

  auto& sixth = AddItem(false);
  // The sixth item is hidden for a frame and the recorded counts cleared, so that only its
  // reappearance can produce the next count event.
  sixth.SetActive(false);
  Frames(1);
  counts.clear();
  sixth.SetActive(true);
  // No frame passes after the activation: reading the count is what notices the item, raises the
  // event and adds the dot.
  EXPECT_EQ(helper->ItemsCount(), 6);
  EXPECT_EQ(counts, std::vector<int>{6});
  ASSERT_EQ(dots.Dots().size(), 6u);
  EXPECT_EQ(dots.Dots()[5]->ID, 5);
  EXPECT_TRUE(dots.Dots()[5]->GameObject().ActiveSelf());

  helper->SetPosition(2, true);
  for (int i = 0; i < 6; ++i) {
    auto& dot = *dots.Dots()[i];
    EXPECT_EQ(dot.selectedContent->ActiveSelf(), i == 2) << i;
    EXPECT_EQ(dot.GameObject().GetComponent<Engine::Button>()->Enabled(), i != 2) << i;
  }

  // Pressing a dot's button moves the list and reports an end index. Six items make steps of 1 /
  // 5, so index 4 settles at 0.8.
  dots.Dots()[4]->GameObject().GetComponent<Engine::Button>()->Press();
  EXPECT_EQ(helper->GetCurrentTargetIndex(), 4);
  EXPECT_EQ(endIndices.back(), 4);
  Frames(300);
  EXPECT_NEAR(Position(), 0.8f, 0.001f);
}

TEST_F(ScrollRectHelperTest, ScrollbarDragsReachTheHelperOnlyWhenConnected) {
  Build(5);
  auto& bar = SceneObject::Create("Bar");
  Engine::EnsureRectTransform(bar);
  bar.AddComponent<Engine::Scrollbar>();
  auto& forwarder = bar.AddComponent<ScrollbarHelper>();
  Engine::PointerEventData data;
  forwarder.OnBeginDrag(data);
  EXPECT_TRUE(Logged(Engine::LogKind::Error, "without a connected ScrollRectHelper"));

  auto& view = *scroll->GameObject().GetComponent<ScrollRectHelper>();
  // The helper made by Build predates the scrollbar, so it is replaced by one added after the bar
  // is assigned. From here the fixture's helper pointer must not be used.
  Engine::Destroy(view);
  Frames(1);
  scroll->SetHorizontalScrollbar(bar.GetComponent<Engine::Scrollbar>());
  auto& fresh = scroll->GameObject().AddComponent<ScrollRectHelper>();
  bool began = false;
  fresh.BeginDragValueEvent += [&](float) { began = true; };
  // The count is discarded; the read is made for its effect on the new helper, which has not had a
  // frame yet.
  fresh.ItemsCount();
  forwarder.OnBeginDrag(data);
  EXPECT_EQ(forwarder.srh.Get(), &fresh);
  EXPECT_TRUE(began);
}

}  // namespace
}  // namespace Utils::UI
