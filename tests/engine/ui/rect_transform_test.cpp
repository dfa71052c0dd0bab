/*
 * Checks how a RectTransform turns anchors, pivot, size delta and anchored position into a local
 * rectangle, a local position and world corners. The tests share a parent and a child hung beneath
 * it; they change either one through its setters and read the result back without stepping a
 * frame, so a getter has to reflect earlier setters at once. Expected numbers are worked out by
 * hand from the parent's edges, with y pointing up.
 */
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

// The rect is relative to the child's own pivot, while localPosition places that pivot relative to
// the parent's pivot. In the partial span case the anchors cover 100 of the 200 units, so the
// width is 100 + 10 = 110 and x is -55; the pivot sits 10 above the bottom edge, at -50 + 10 =
// -40.
struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect rect;
  Vector2 localPosition;
};

// Parent: 200 x 100 with its pivot at the centre, so its rectangle spans (-100, -50) to (100, 50).
const RectCase kRectCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}, {-25, -10, 50, 20}, {0, 0}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-90, -45, 180, 90}, {0, 0}},
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 6}, {0, 0, 30, 40}, {-95, -44}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {30, 40}, {-5, -6}, {-30, -40, 30, 40}, {95, 44}},
    {"horizontal strip", {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 10}, {0, 0}, {0, -5, 200, 10}, {-100, 0}},
    {"partial span, bottom pivot", {0.25f, 0}, {0.75f, 1}, {0.5f, 0}, {10, -20}, {0, 10}, {-55, 0, 110, 80}, {0, -40}},
};

class RectTransformTest : public WorldTest {
 protected:
  RectTransformTest() {
    auto& parentObject = SceneObject::Create("Parent");
    parent = &parentObject.AddComponent<RectTransform>();
    parent->SetSizeDelta({200, 100});
    auto& childObject = SceneObject::Create("Child");
    childObject.Transform().SetParent(&parentObject.Transform(), false);
    child = &childObject.AddComponent<RectTransform>();
  }
  RectTransform* parent;
  RectTransform* child;
};

TEST_F(RectTransformTest, RectAndPositionFollowAnchorsPivotAndSize) {
  // One child serves all the cases, so each has to set all five inputs or values would leak from
  // the case before.
  for (const auto& c : kRectCases) {
    SCOPED_TRACE(c.name);
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    const Rect r = child->Rect();
    EXPECT_FLOAT_EQ(r.x, c.rect.x);
    EXPECT_FLOAT_EQ(r.y, c.rect.y);
    EXPECT_FLOAT_EQ(r.width, c.rect.width);
    EXPECT_FLOAT_EQ(r.height, c.rect.height);
    EXPECT_FLOAT_EQ(child->Transform().LocalPosition().x, c.localPosition.x);
    EXPECT_FLOAT_EQ(child->Transform().LocalPosition().y, c.localPosition.y);
  }
}

TEST_F(RectTransformTest, ChildFollowsWhenTheParentResizes) {
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 0});
  child->SetPivot({0.5f, 0});
  child->SetSizeDelta({0, 10});
  // The parent grows only after the child is set up. It now spans (-200, -150) to (200, 150), and
  // the child's zero width delta on full-width anchors gives 400, with its 10 units of height
  // resting on the bottom edge.
  parent->SetSizeDelta({400, 300});
  EXPECT_FLOAT_EQ(child->Rect().width, 400);
  const auto corners = child->GetWorldCorners();
  EXPECT_FLOAT_EQ(corners[0].x, -200) << "bottom-left corner";
  EXPECT_FLOAT_EQ(corners[0].y, -150);
  EXPECT_FLOAT_EQ(corners[2].x, 200) << "top-right corner";
  EXPECT_FLOAT_EQ(corners[2].y, -140);
}

TEST_F(RectTransformTest, WorldCornersTakeParentScaleAndPosition) {
  parent->Transform().SetPosition({1000, 500, 0});
  parent->Transform().SetLocalScale({2, 2, 1});
  child->SetSizeDelta({10, 20});
  child->SetAnchoredPosition({5, 0});
  const auto corners = child->GetWorldCorners();
  // A world coordinate is the parent's position plus its scale times the offset in the parent: the
  // right edge is at 5 + 5 = 10, hence 1020.
  EXPECT_FLOAT_EQ(corners[0].x, 1000 + 2 * (5 - 5));
  EXPECT_FLOAT_EQ(corners[0].y, 500 - 2 * 10);
  EXPECT_FLOAT_EQ(corners[2].x, 1000 + 2 * (5 + 5));
  EXPECT_FLOAT_EQ(corners[2].y, 500 + 2 * 10);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsAnchors) {
  child->SetAnchorMin({0.25f, 0});
  child->SetAnchorMax({0.75f, 1});
  child->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 150);
  child->SetSizeWithCurrentAnchors(RectAxis::Vertical, 30);
  EXPECT_FLOAT_EQ(child->Rect().width, 150);
  EXPECT_FLOAT_EQ(child->Rect().height, 30);
  // The size delta is the size less the span between the anchors; vertically that is 30 - 100 =
  // -70.
  EXPECT_FLOAT_EQ(child->SizeDelta().x, 50) << "150 minus the anchors' span of 100";
  EXPECT_FLOAT_EQ(child->SizeDelta().y, -70);
  EXPECT_EQ(child->AnchorMin(), Vector2(0.25f, 0));
}

struct EdgeCase {
  RectEdge edge;
  float inset, size;
  // Expected rectangle in the parent's space (xMin, xMax or yMin, yMax along the edge's axis).
  float low, high;
};

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
  // The inset counts inwards from the named edge: Right with 10 and 30 ends at 100 - 10 = 90 and
  // starts at 60.
  const EdgeCase cases[] = {
      {RectEdge::Left, 10, 30, -90, -60},
      {RectEdge::Right, 10, 30, 60, 90},
      {RectEdge::Bottom, 5, 20, -45, -25},
      {RectEdge::Top, 5, 20, 25, 45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.edge));
    // The pivot must not change where the edges land, only how the position is expressed.
    for (Vector2 pivot : {Vector2(0.5f), Vector2(0.0f), Vector2(1.0f, 0.2f)}) {
      child->SetPivot(pivot);
      child->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
      const int axis = c.edge == RectEdge::Left || c.edge == RectEdge::Right ? 0 : 1;
      const auto corners = child->GetWorldCorners();
      EXPECT_NEAR(corners[0][axis], c.low, 1e-4f);
      EXPECT_NEAR(corners[2][axis], c.high, 1e-4f);
    }
  }
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesOnly) {
  child->Stretch();
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -5});
  const auto corners = child->GetWorldCorners();
  // Each offset is measured from its own anchor, here the parent's corners, so negative values in
  // the maximum move inwards: 100 - 30 = 70 and 50 - 5 = 45.
  EXPECT_FLOAT_EQ(corners[0].x, -90);
  EXPECT_FLOAT_EQ(corners[0].y, -30);
  EXPECT_FLOAT_EQ(corners[2].x, 70);
  EXPECT_FLOAT_EQ(corners[2].y, 45);
  EXPECT_EQ(child->OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(child->OffsetMax(), Vector2(-30, -5));
}

TEST_F(RectTransformTest, CloneKeepsTheRectangle) {
  child->SetAnchorsAndPivot({1, 0}, {1, 0});
  child->SetSizeDelta({12, 34});
  auto& copy = Instantiate(child->GameObject(), &parent->Transform());
  auto* rect = copy.GetComponent<RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->SizeDelta(), Vector2(12, 34));
  EXPECT_EQ(rect->Pivot(), Vector2(1, 0));
}

}  // namespace
}  // namespace Engine::Testing
