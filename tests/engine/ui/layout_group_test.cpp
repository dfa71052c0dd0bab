/*
 * Checks where the horizontal, vertical and grid layout groups put their children and how large
 * they make them. A test makes a parent, adds a group to it, adds children with their wishes, then
 * forces a rebuild and compares the placements. The fixture keeps the current parent and the list
 * of its children, and its helpers work on those two, so the parent has to exist before a child is
 * added. Positions are measured from the parent's upper left corner with top growing downwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_rebuilder.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

// A child's place inside its parent: left edge and top edge measured from the parent's, and size.
struct Placement {
  float left, top, width, height;
};

class LayoutGroupTest : public WorldTest {
 protected:
  // This replaces the current parent but leaves the children list alone, so a test that makes
  // several parents must clear the list itself.
  RectTransform& MakeParent(Vector2 size) {
    auto& object = SceneObject::Create("Group");
    parent = &object.AddComponent<RectTransform>();
    parent->SetSizeDelta(size);
    return *parent;
  }
  // The size delta matters when a group does not control sizes: the child then stays 40 by 30
  // whatever it prefers.
  LayoutElement& AddChild(Vector2 sizeDelta = {40, 30}) {
    auto& object = SceneObject::Create("Child" + std::to_string(children.size()));
    object.Transform().SetParent(&parent->Transform(), false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(sizeDelta);
    children.push_back(&rect);
    return object.AddComponent<LayoutElement>();
  }
  // Corner 0 is the lower left, 1 the upper left and 2 the upper right. World y grows upwards, so
  // the top distance is the parent's top minus the child's.
  Placement PlacementOf(const RectTransform& child) const {
    const auto outer = parent->GetWorldCorners();
    const auto inner = child.GetWorldCorners();
    return {inner[0].x - outer[0].x, outer[1].y - inner[1].y, inner[2].x - inner[0].x, inner[2].y - inner[0].y};
  }
  void ExpectPlacements(const std::vector<Placement>& expected) const {
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves this helper,
    // but the calling test goes on.
    ASSERT_EQ(expected.size(), children.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("child " + std::to_string(i));
      const auto actual = PlacementOf(*children[i]);
      EXPECT_NEAR(actual.left, expected[i].left, 1e-3f);
      EXPECT_NEAR(actual.top, expected[i].top, 1e-3f);
      EXPECT_NEAR(actual.width, expected[i].width, 1e-3f);
      EXPECT_NEAR(actual.height, expected[i].height, 1e-3f);
    }
  }

  // Neither the parent nor the children are owned here; these are plain pointers to components of
  // scene objects.
  RectTransform* parent = nullptr;
  std::vector<RectTransform*> children;
};

struct RowCase {
  const char* name;
  float parentWidth;
  std::function<void(HorizontalLayoutGroup&)> configure;
  // Per child: preferred width, flexible width.
  std::vector<std::pair<float, float>> childWidths;
  std::vector<Placement> expected;
};

TEST_F(LayoutGroupTest, HorizontalGroupPlacesChildren) {
  // Three children of 50 and two gaps of 10 use 170 of 300, which leaves 130, or 43.33 for each of
  // three equal shares.
  const float third = 130.0f / 3.0f;
  // Centred, half of the spare 130 goes to the left, so the row starts at 65; the top is (100 -
  // 20) / 2 = 40. With padding on the right, the row starts at 300 - 5 - 170 = 125. Flexible
  // widths 1 and 2 split the surplus into one and two thirds. Squeezed into 100, the gaps leave
  // 80; the minimums take 60 and the preferred widths would take 150, so each child gets (80 - 60)
  // / (150 - 60) = 2/9 of the way from 20 to 50, about 26.67.
  const RowCase cases[] = {
      {"force expand shares the surplus", 300, [](auto&) {}, {{50, -1}, {50, -1}, {50, -1}},
       {{0, 0, 50 + third, 100}, {60 + third, 0, 50 + third, 100}, {120 + 2 * third, 0, 50 + third, 100}}},
      {"no expand, upper left", 300, [](auto& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; },
       {{50, -1}, {50, -1}, {50, -1}}, {{0, 0, 50, 20}, {60, 0, 50, 20}, {120, 0, 50, 20}}},
      {"no expand, middle centre", 300,
       [](auto& g) {
         g.childForceExpandWidth = g.childForceExpandHeight = false;
         g.childAlignment = TextAnchor::MiddleCenter;
       },
       {{50, -1}, {50, -1}, {50, -1}}, {{65, 40, 50, 20}, {125, 40, 50, 20}, {185, 40, 50, 20}}},
      {"padding, upper right", 300,
       [](auto& g) {
         g.childForceExpandWidth = g.childForceExpandHeight = false;
         g.childAlignment = TextAnchor::UpperRight;
         g.padding = {5, 5, 10, 0};
       },
       {{50, -1}, {50, -1}, {50, -1}}, {{125, 10, 50, 20}, {185, 10, 50, 20}, {245, 10, 50, 20}}},
      {"flexible widths", 300, [](auto& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; },
       {{50, 1}, {50, 2}, {50, -1}}, {{0, 0, 50 + third, 20}, {60 + third, 0, 50 + 2 * third, 20}, {250, 0, 50, 20}}},
      {"squeezed between minimum and preferred", 100,
       [](auto& g) { g.childForceExpandWidth = g.childForceExpandHeight = false; },
       {{50, -1}, {50, -1}, {50, -1}},
       {{0, 0, 20 + 30 * 2 / 9.0f, 20}, {10 + 20 + 30 * 2 / 9.0f, 0, 20 + 30 * 2 / 9.0f, 20},
        {20 + 2 * (20 + 30 * 2 / 9.0f), 0, 20 + 30 * 2 / 9.0f, 20}}},
      {"sizes not controlled", 300,
       [](auto& g) {
         g.childControlWidth = g.childControlHeight = false;
         g.childForceExpandWidth = g.childForceExpandHeight = false;
       },
       {{50, -1}, {50, -1}, {50, -1}}, {{0, 0, 40, 30}, {50, 0, 40, 30}, {100, 0, 40, 30}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The children of the previous case belong to another parent and would upset both the count
    // and the measurements.
    children.clear();
    MakeParent({c.parentWidth, 100});
    auto& group = parent->GameObject().AddComponent<HorizontalLayoutGroup>();
    // The common spacing is set before configure runs, so a case could still override it.
    group.spacing = 10;
    c.configure(group);
    for (auto [preferred, flexible] : c.childWidths) {
      auto& element = AddChild();
      element.minWidth = 20;
      element.preferredWidth = preferred;
      element.flexibleWidth = flexible;
      element.preferredHeight = 20;
    }
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
    ExpectPlacements(c.expected);
  }
}

TEST_F(LayoutGroupTest, VerticalGroupWithFitterGrowsToItsChildren) {
  MakeParent({200, 10});
  auto& group = parent->GameObject().AddComponent<VerticalLayoutGroup>();
  group.spacing = 5;
  // The last two values are top and bottom. Each child starts 45 below the one before, its height
  // of 40 plus the spacing of 5, so the tops are 10, 55 and 100.
  group.padding = {0, 0, 10, 10};
  group.childForceExpandHeight = false;
  parent->GameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) AddChild().preferredHeight = 40;
  auto& ignored = AddChild({10, 10});
  ignored.ignoreLayout = true;
  // The ignoring child is taken off the list, because ExpectPlacements wants one expected entry
  // per listed child. It stays under the parent and is checked by its own reference.
  children.pop_back();

  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  EXPECT_FLOAT_EQ(parent->Rect().height, 10 + 3 * 40 + 2 * 5 + 10);
  ExpectPlacements({{0, 10, 200, 40}, {0, 55, 200, 40}, {0, 100, 200, 40}});
  EXPECT_EQ(ignored.GetComponent<RectTransform>()->SizeDelta(), Vector2(10, 10)) << "an ignoring child is left alone";
}

struct GridCase {
  const char* name;
  std::function<void(GridLayoutGroup&)> configure;
  std::vector<Placement> expected;
};

TEST_F(LayoutGroupTest, GridPlacesCellsFromItsCorner) {
  // Two columns fit in 300, since 210 is taken and a third would need 320. Three fixed columns are
  // therefore 20 too wide, and centring makes them start at -10; two rows take 110, so the block's
  // top is (300 - 110) / 2 = 95. From the lower right corner the first cell is then at 210, 155,
  // and filling runs leftwards and then up. With the vertical axis first, two cells fill a column
  // before the next one starts.
  const GridCase cases[] = {
      {"flexible, upper left", [](auto&) {},
       {{0, 0, 100, 50}, {110, 0, 100, 50}, {0, 60, 100, 50}, {110, 60, 100, 50}, {0, 120, 100, 50}}},
      {"three columns from the lower right, centred",
       [](auto& g) {
         g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
         g.constraintCount = 3;
         g.startCorner = GridLayoutGroup::Corner::LowerRight;
         g.childAlignment = TextAnchor::MiddleCenter;
       },
       {{210, 155, 100, 50}, {100, 155, 100, 50}, {-10, 155, 100, 50}, {210, 95, 100, 50}, {100, 95, 100, 50}}},
      {"columns first",
       [](auto& g) {
         g.constraint = GridLayoutGroup::Constraint::FixedRowCount;
         g.constraintCount = 2;
         g.startAxis = GridLayoutGroup::Axis::Vertical;
       },
       {{0, 0, 100, 50}, {0, 60, 100, 50}, {110, 0, 100, 50}, {110, 60, 100, 50}, {220, 0, 100, 50}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    children.clear();
    MakeParent({300, 300});
    auto& grid = parent->GameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    c.configure(grid);
    for (int i = 0; i < 5; ++i) AddChild();
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
    ExpectPlacements(c.expected);
  }
}

TEST_F(LayoutGroupTest, InactiveChildrenTakeNoRoom) {
  MakeParent({300, 100});
  auto& group = parent->GameObject().AddComponent<HorizontalLayoutGroup>();
  // With forced expansion the two active children would share the 300, and the last would start at
  // 150 rather than at 50.
  group.childForceExpandWidth = false;
  for (int i = 0; i < 3; ++i) AddChild().preferredWidth = 50;
  children[1]->GameObject().SetActive(false);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  // 50 is the width of the first child alone; had the inactive one kept its place, this would be
  // 100.
  EXPECT_FLOAT_EQ(PlacementOf(*children[2]).left, 50);
}

}  // namespace
}  // namespace Engine::Testing
