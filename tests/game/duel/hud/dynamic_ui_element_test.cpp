/*
 * Checks how a label on the overlay canvas is pinned to a world point: UpdatePosition turns the
 * point into viewport coordinates and moves the rectangle's anchors there, clamped or eased as the
 * element's fields ask. The world points come from AtViewport, so the expected anchor is known
 * without repeating the projection. An element must have been activated before a pin counts. The
 * last two tests copy labels through the pool and through Instantiate and check that a copy refers
 * to its own children.
 */
#include "game/duel/hud/dynamic_ui_element.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_functions.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/duel/hud/floating_bonus_cash.h"
#include "game/duel/hud/nickname.h"
#include "game/foundation/pools/node_pool.h"
#include "tests/game/duel/hud/hud_test_support.h"

namespace {

using Engine::SceneObject;
using Game::UI::DynamicUiElement;

class DynamicUiElementTest : public GameTesting::HudTest {
 protected:
  // The child starts inactive, so the fields are in place before activation runs the creation
  // step. With activate false the element stays uninitialised and ignores pins.
  DynamicUiElement& MakeElement(bool clamp, float offset, bool smooth, bool activate = true) {
    auto& object = Child(*canvas, "Label");
    auto& element = object.AddComponent<DynamicUiElement>();
    element.clampToScreenEdge = clamp;
    element.screenOffset = offset;
    element.smoothMovement = smooth;
    if (activate) object.SetActive(true);
    return element;
  }
  // Both anchors must coincide, which lets the lower one stand for the pair in the comparisons.
  static glm::vec2 Anchor(const DynamicUiElement& element) {
    const auto* rect = element.GameObject().GetComponent<Engine::RectTransform>();
    EXPECT_EQ(rect->AnchorMin(), rect->AnchorMax());
    return rect->AnchorMin();
  }
};

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST_F(DynamicUiElementTest, BothAnchorsGoToTheViewportPointClampedToTheScreenEdgeWhenAsked) {
  struct Case {
    glm::vec2 viewport;
    bool clamp;
    float offset;
    glm::vec2 anchor;
  };
  // An offset of 0.05 keeps a clamped axis within 0.05 to 0.95, so x 1.2 becomes 0.95; with 0.1
  // the point (-0.3, 1.4) becomes (0.1, 0.9). Without clamping, or inside the bounds, the point
  // passes unchanged.
  const Case cases[] = {
      {{1.2f, 0.5f}, true, 0.05f, {0.95f, 0.5f}},
      {{1.2f, 0.5f}, false, 0.05f, {1.2f, 0.5f}},
      {{-0.3f, 1.4f}, true, 0.1f, {0.1f, 0.9f}},
      {{0.3f, 0.6f}, true, 0.05f, {0.3f, 0.6f}},
  };
  for (const auto& c : cases) {
    auto& element = MakeElement(c.clamp, c.offset, false);
    element.UpdatePosition(AtViewport(c.viewport.x, c.viewport.y));
    ExpectNear(Anchor(element), c.anchor);
  }
}

TEST_F(DynamicUiElementTest, SmoothMovementGoesATenthOfTheWayPerPin) {
  auto& element = MakeElement(false, 0.05f, true);
  ASSERT_EQ(Anchor(element), glm::vec2(0.5f, 0.5f));
  // A pin covers a tenth of what is left, not of the first distance: 0.5 + 0.1 * 1.0 = 0.6, then
  // 0.6 + 0.1 * 0.9 = 0.69. Clamping is off, so the target stays at 1.5.
  const glm::vec3 target = AtViewport(1.5f, 0.5f);
  element.UpdatePosition(target);
  ExpectNear(Anchor(element), {0.6f, 0.5f});
  element.UpdatePosition(target);
  ExpectNear(Anchor(element), {0.69f, 0.5f});
}

TEST_F(DynamicUiElementTest, CreationZeroesTheOffsetAndPinningBeforeItDoesNothing) {
  auto& element = MakeElement(false, 0.05f, false, false);
  auto* rect = element.GameObject().GetComponent<Engine::RectTransform>();
  // A non-zero offset, so that the reset at activation can be seen.
  rect->SetAnchoredPosition({30.0f, 40.0f});
  element.UpdatePosition(AtViewport(0.2f, 0.2f));
  EXPECT_FALSE(element.IsInited());
  EXPECT_EQ(Anchor(element), glm::vec2(0.5f, 0.5f));

  element.GameObject().SetActive(true);
  EXPECT_TRUE(element.IsInited());
  EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f));
  EXPECT_EQ(element.Rect(), rect);
}

TEST_F(DynamicUiElementTest, AnElementWhoseCameraWentFindsTheNextMainCamera) {
  auto& element = MakeElement(false, 0.05f, false);
  // Taken while the first camera still exists, because AtViewport goes through it.
  const glm::vec3 ahead = AtViewport(0.25f, 0.75f);
  Engine::Destroy(camera->GameObject());
  Frames(1);
  element.UpdatePosition(ahead);
  EXPECT_EQ(Anchor(element), glm::vec2(0.5f, 0.5f)) << "no camera, no pin";

  // Left at the default pose like the first camera, so the same world point lands on the same
  // viewport point.
  auto& replacement = SceneObject::Create("Second Camera");
  replacement.SetTag(std::string(Engine::Camera::kMainCameraTag));
  replacement.AddComponent<Engine::Camera>();
  element.UpdatePosition(ahead);
  ExpectNear(Anchor(element), {0.25f, 0.75f});
}

TEST_F(DynamicUiElementTest, PooledLabelsAreClonedWithTheirOwnPartsAndComeBackWithoutMoving) {
  auto& base = Child(*canvas, "Pool");
  auto& origin = Child(base, "Cash");
  auto& label = origin.AddComponent<Game::UI::FloatingBonusCash>();
  label.canvasGroup = &origin.AddComponent<Engine::CanvasGroup>();
  auto& textObject = Child(origin, "Text");
  label.cashText = &textObject.AddComponent<Engine::Text>();
  textObject.SetActive(true);
  base.SetActive(true);
  Utils::NodePool<Game::UI::FloatingBonusCash> pool(base.Transform());

  auto& first = pool.GetItem();
  auto& second = pool.GetItem();
  ASSERT_NE(&first, &second);
  ASSERT_NE(second.cashText.Get(), nullptr);
  EXPECT_NE(second.cashText.Get(), first.cashText.Get());
  EXPECT_TRUE(second.cashText->Transform().IsChildOf(second.Transform()));
  EXPECT_EQ(&second.canvasGroup->GameObject(), &second.GameObject());

  // Returning must deactivate the label but keep its place; the first label is still out, so one
  // item is free.
  second.Transform().SetPosition({5.0f, 6.0f, 0.0f});
  second.ReturnObjectToPool();
  EXPECT_EQ(pool.FreeItems(), 1);
  EXPECT_FALSE(second.GameObject().ActiveSelf());
  EXPECT_EQ(second.Transform().Position(), glm::vec3(5.0f, 6.0f, 0.0f));
}

TEST_F(DynamicUiElementTest, ANicknameCopyNamesItsOwnTextAndFlag) {
  auto& origin = Child(*canvas, "Nickname");
  auto& nickname = origin.AddComponent<Game::UI::Nickname>();
  nickname.text = &Child(origin, "Text").AddComponent<Engine::Text>();
  nickname.flag = &Child(origin, "Flag").AddComponent<Engine::Image>();
  nickname.screenOffset = 0.2f;
  origin.SetActive(true);

  auto& copy = Engine::Instantiate(nickname, &canvas->Transform());
  EXPECT_TRUE(copy.text->Transform().IsChildOf(copy.Transform()));
  EXPECT_TRUE(copy.flag->Transform().IsChildOf(copy.Transform()));
  EXPECT_EQ(copy.screenOffset, 0.2f);
}

}  // namespace
