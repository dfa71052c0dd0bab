/*
 * Checks a helper that tells a click from a drag, the effects that change an item with its
 * position, and the offset for scrolling to a child. The click test sends pointer input to an
 * element on a canvas. The effect tests move an item or a free object by hand and then step one
 * frame, in which the effect works out its new value from the distance.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_functions.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/scroll_rect.h"
#include "game/foundation/scroll/scroll_click_helper.h"
#include "game/foundation/scroll/scroll_fade_item_helper.h"
#include "game/foundation/scroll/scroll_rect_extensions.h"
#include "game/foundation/scroll/scroll_rotation_item_helper.h"
#include "game/foundation/scroll/scroll_scale_item_helper.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Utils::UI {
namespace {

using Engine::Image;
using Engine::SceneObject;
using Engine::Vector2;

class ScrollClickHelperTest : public Engine::Testing::UiTest {};

TEST_F(ScrollClickHelperTest, PressThatTravelsPastFiftyPixelsDoesNotClick) {
  auto& canvas = MakeCanvas();
  auto& target = MakeElement<Image>(canvas, "Item", {0, 0}, {400, 400});
  auto& helper = target.GameObject().AddComponent<ScrollClickHelper>();
  ASSERT_NE(target.GameObject().GetComponent<Engine::Button>(), nullptr) << "a button is added when missing";
  int clicks = 0;
  helper.clickEvent += [&] { ++clicks; };
  Frames(1);

  // A travel of exactly 50 still clicks, 51 does not. As 50 comes right after 51, it also shows
  // that a blocked press does not spoil the next one.
  const struct {
    float travel;
    int clicks;
  } cases[] = {{51, 0}, {50, 1}, {0, 1}, {120, 0}};
  for (const auto& c : cases) {
    clicks = 0;
    // Even the longest travel, 120, ends only 60 right of the centre of an item 400 wide, so the
    // release stays on the item and only the distance can stop the click.
    const Vector2 from = ScreenCenter({-60, 0});
    Press(from);
    // For a travel of 51 each move covers 25.5, so the limit has to hold for the whole travel and
    // not for a single move.
    MoveTo(from + Vector2(c.travel * 0.5f, 0));
    MoveTo(from + Vector2(c.travel, 0));
    Release(from + Vector2(c.travel, 0));
    Frames(1);
    EXPECT_EQ(clicks, c.clicks) << "travel " << c.travel;
    EXPECT_TRUE(helper.canClick()) << "a release makes the next press clickable again";
  }
}

class ScrollItemEffectsTest : public Engine::Testing::UiTest {
 protected:
  ScrollItemEffectsTest() {
    auto& canvas = MakeCanvas();
    auto& view = MakeElement<Image>(canvas, "View", {0, 0}, {400, 200});
    scroll = &view.GameObject().AddComponent<Engine::ScrollRect>();
    auto& strip = MakeElement<Engine::Testing::Panel>(view, "Content", {0, 0}, {1000, 200});
    scroll->content = &strip.GetRectTransform();
    item = &MakeElement<Engine::Testing::Panel>(strip, "Item", {0, 0}, {100, 100});
  }
  // The strip is centred in the view, so the absolute value of x is the item's distance from the
  // view's centre.
  void PlaceItem(float x) { item->GetRectTransform().SetAnchoredPosition({x, 0}); }

  Engine::ScrollRect* scroll = nullptr;
  Engine::Testing::Panel* item = nullptr;
};

TEST_F(ScrollItemEffectsTest, FadeAndScaleFollowTheDistanceFromTheCentre) {
  auto& fade = item->GameObject().AddComponent<ScrollFadeItemHelper>();
  // The end value applies at the centre, the start value at distanceToEndValue and beyond.
  fade.startValue = 0.2f;
  fade.endValue = 1.0f;
  fade.distanceToEndValue = 200;
  auto& scale = item->GameObject().AddComponent<ScrollScaleItemHelper>();
  scale.startValue = glm::vec3(0.5f);
  scale.endValue = glm::vec3(1.5f);
  scale.distanceToEndValue = 200;
  auto* group = item->GameObject().GetComponent<Engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->blocksRaycasts) << "the added group does not block hits";

  // At 100, half of 200, alpha is 0.2 + 0.8 * 0.5 = 0.6 and scale 0.5 + 1.0 * 0.5 = 1.0. -500
  // shows that the side does not matter and that the value stops at the start value.
  const struct {
    float x;
    float alpha;
    float scale;
  } cases[] = {{0, 1.0f, 1.5f}, {100, 0.6f, 1.0f}, {200, 0.2f, 0.5f}, {-500, 0.2f, 0.5f}};
  for (const auto& c : cases) {
    PlaceItem(c.x);
    Frames(1);
    EXPECT_NEAR(group->alpha, c.alpha, 1e-4f) << c.x;
    EXPECT_NEAR(item->Transform().LocalScale().x, c.scale, 1e-4f) << c.x;
  }

  // The value now goes to the item's size: 1.0 at distance 100 makes the width 1 instead of 100.
  // The layout element is added after the helper has already run and must still receive it.
  scale.useRectValue = true;
  auto& layout = item->GameObject().AddComponent<Engine::LayoutElement>();
  PlaceItem(100);
  Frames(1);
  EXPECT_NEAR(item->GetRectTransform().SizeDelta().x, 1.0f, 1e-4f);
  EXPECT_NEAR(layout.preferredHeight, 1.0f, 1e-4f);
}

TEST_F(ScrollItemEffectsTest, EffectWithoutAScrollViewRemovesItself) {
  auto& loose = SceneObject::Create("Loose");
  // The object has no parent, so there is no scroll view above it to measure from.
  loose.AddComponent<ScrollFadeItemHelper>();
  Frames(1);
  EXPECT_EQ(loose.GetComponent<ScrollFadeItemHelper>(), nullptr);
}

TEST_F(ScrollItemEffectsTest, RotationAndTheChildOffset) {
  auto& start = SceneObject::Create("Start");
  auto& end = SceneObject::Create("End");
  end.Transform().SetPosition({100, 0, 0});
  auto& turner = SceneObject::Create("Turner");
  // This effect measures between two given transforms, so it works on an object outside a scroll
  // view.
  auto& rotation = turner.AddComponent<ScrollRotationItemHelper>();
  rotation.starPosition = &start.Transform();
  rotation.endPosition = &end.Transform();
  rotation.endValue = {0, 0, 90};
  turner.Transform().SetPosition({50, 0, 0});
  Frames(1);
  EXPECT_NEAR(turner.Transform().LocalEulerAngles().z, 45.0f, 1e-3f);
  // 300 lies past End, so the angle stays at 90 degrees; without a limit it would reach 270.
  turner.Transform().SetPosition({300, 0, 0});
  Frames(1);
  EXPECT_NEAR(turner.Transform().LocalEulerAngles().z, 90.0f, 1e-3f);

  PlaceItem(130);
  Frames(1);
  // The offset is minus the sum of the local positions of view and item; the strip's own position
  // does not enter into it. It is only returned here, not applied.
  const glm::vec3 expected = -(scroll->Transform().LocalPosition() + item->Transform().LocalPosition());
  const auto offset = ScrollRectExtensions::ScrollTowardsChild(*scroll, item->Transform());
  EXPECT_FLOAT_EQ(offset.x, expected.x);
  EXPECT_FLOAT_EQ(offset.y, expected.y);
}

}  // namespace
}  // namespace Utils::UI
