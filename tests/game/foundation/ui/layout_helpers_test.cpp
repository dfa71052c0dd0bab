/*
 * Tests two components that set a UI element's rectangle: one writes stored anchors, position and
 * size once, at the end of its first frame, and the other keeps sizing its element from its
 * parent. Elements hang below a canvas on a 400 x 300 screen, are configured while inactive and
 * then activated. A small late-update behaviour plays the part of a competing layout, to show who
 * writes last.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/ui/canvas_scale_helper.h"
#include "game/foundation/ui/parent_size_fitter.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;

constexpr double kFrame = 1.0 / 60.0;

// Moves its element in its own late update, as a layout pass of the frame would.
class LateResizer : public Engine::Behaviour {
 public:
  // May be left empty, in which case the late update does nothing. Tests swap it between frames to
  // change what the layout does.
  std::function<void(RectTransform&)> resize;

 protected:
  void LateUpdate() override {
    if (resize) resize(*GameObject().GetComponent<RectTransform>());
  }
};

class LayoutHelpersTest : public Engine::Testing::WorldTest {
 protected:
  LayoutHelpersTest() {
    // Expected sizes below are worked out from these numbers. The screen size is static, so the
    // destructor puts the defaults back.
    Engine::Screen::SetSize(400, 300);
    auto& root = Engine::SceneObject::Create("Canvas");
    root.AddComponent<Engine::Canvas>();
    canvasRect_ = &Engine::EnsureRectTransform(root);
  }
  ~LayoutHelpersTest() override { Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight); }

  // A 100 x 100 element in the middle of its parent, made inactive so fields can be set first.
  RectTransform& MakeElement(const char* name, RectTransform& parent) {
    auto& object = Engine::SceneObject::Create(name);
    object.SetActive(false);
    object.Transform().SetParent(&parent.GameObject().Transform(), false);
    auto& rect = Engine::EnsureRectTransform(object);
    // The offset from the centre is deliberate: a helper that ran with its default values resets
    // it to zero, and one that did not run leaves it.
    rect.SetAnchoredPosition({12.0f, -7.0f});
    return rect;
  }
  static Vector2 Size(const RectTransform& rect) { return rect.Rect().Size(); }

  RectTransform* canvasRect_ = nullptr;
};

TEST_F(LayoutHelpersTest, ScaleHelperFillsTheParentAtTheEndOfTheFirstFrameAfterItsLayout) {
  auto& element = MakeElement("Panel", *canvasRect_);
  element.GameObject().AddComponent<CanvasScaleHelper>();
  // Whatever the frame's own layout does to the element, the helper has the last word.
  element.GameObject().AddComponent<LateResizer>().resize = [](RectTransform& rect) {
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta({30.0f, 40.0f});
  };
  element.GameObject().SetActive(true);

  world_.StepFrames(1, kFrame);
  EXPECT_EQ(element.AnchorMin(), Vector2(0.0f, 0.0f));
  EXPECT_EQ(element.AnchorMax(), Vector2(1.0f, 1.0f));
  EXPECT_EQ(element.AnchoredPosition(), Vector2(0.0f, 0.0f));
  EXPECT_EQ(element.SizeDelta(), Vector2(0.0f, 0.0f));
  // Comparing world corners checks the resulting rectangle and not only the fields: anchors from 0
  // to 1 with no size delta must land exactly on the parent.
  const auto corners = element.GetWorldCorners();
  const auto parentCorners = canvasRect_->GetWorldCorners();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(corners[i], parentCorners[i]) << "corner " << i;

  // Once only: later frames belong to the layout again.
  element.GameObject().GetComponent<LateResizer>()->resize = [](RectTransform& rect) { rect.SetSizeDelta({-10.0f, -10.0f}); };
  world_.StepFrames(2, kFrame);
  // A second run of the helper would have put the size delta back to zero.
  EXPECT_EQ(element.SizeDelta(), Vector2(-10.0f, -10.0f));
}

TEST_F(LayoutHelpersTest, ScaleHelperForcesItsOwnValuesAndNothingWhenSwitchedOff) {
  auto& forced = MakeElement("Forced", *canvasRect_);
  auto& helper = forced.GameObject().AddComponent<CanvasScaleHelper>();
  helper.anchoredPosition = {5.0f, 6.0f};
  helper.sizeDelta = {-20.0f, 10.0f};
  helper.anchorMin = {0.25f, 0.0f};
  helper.anchorMax = {0.75f, 0.5f};
  forced.GameObject().SetActive(true);

  auto& off = MakeElement("Off", *canvasRect_);
  auto& offHelper = off.GameObject().AddComponent<CanvasScaleHelper>();
  off.GameObject().SetActive(true);
  // Switched off after its first frame began, before the frame's end.
  off.GameObject().AddComponent<LateResizer>().resize = [&offHelper](RectTransform&) { offHelper.SetEnabled(false); };

  world_.StepFrames(1, kFrame);
  EXPECT_EQ(forced.AnchoredPosition(), Vector2(5.0f, 6.0f));
  EXPECT_EQ(forced.SizeDelta(), Vector2(-20.0f, 10.0f));
  EXPECT_EQ(forced.AnchorMin(), Vector2(0.25f, 0.0f));
  EXPECT_EQ(forced.AnchorMax(), Vector2(0.75f, 0.5f));
  // Width: the anchors span half of 400, which is 200, and the delta takes off 20, giving 180.
  // Height: half of 300 is 150, and the delta adds 10, giving 160.
  EXPECT_EQ(Size(forced), Vector2(180.0f, 160.0f));

  // These are the values MakeElement left. A helper that still ran would have stretched the
  // anchors and zeroed the position, as the test above shows for its defaults.
  EXPECT_EQ(off.AnchorMin(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(off.SizeDelta(), Vector2(100.0f, 100.0f));
  EXPECT_EQ(off.AnchoredPosition(), Vector2(12.0f, -7.0f));
}

TEST_F(LayoutHelpersTest, ParentSizeFitterFollowsItsParentThroughResizesAndReparents) {
  auto& left = MakeElement("Left", *canvasRect_);
  left.SetSizeDelta({200.0f, 80.0f});
  left.GameObject().SetActive(true);
  auto& right = MakeElement("Right", *canvasRect_);
  right.SetSizeDelta({60.0f, 300.0f});
  right.GameObject().SetActive(true);

  auto& element = MakeElement("Half", left);
  element.SetAnchorMin({0.0f, 0.0f});
  // The anchors alone span 100 x 40 of the 200 x 80 parent, so the size delta has to supply the
  // difference, here 0 and 40. Writing the target size straight into the delta would give 200 x
  // 120.
  element.SetAnchorMax({0.5f, 0.5f});
  element.GameObject().AddComponent<ParentSizeFitter>().sizeScale = {0.5f, 1.0f};
  element.GameObject().SetActive(true);

  world_.StepFrames(1, kFrame);
  // The scale is applied per axis: 200 * 0.5 = 100 wide and 80 * 1 = 80 high.
  EXPECT_EQ(Size(element), Vector2(100.0f, 80.0f));
  // The anchors are kept; only the size follows.
  EXPECT_EQ(element.AnchorMin(), Vector2(0.0f, 0.0f));
  EXPECT_EQ(element.AnchorMax(), Vector2(0.5f, 0.5f));

  left.SetSizeDelta({50.0f, 120.0f});
  world_.StepFrames(1, kFrame);
  // The new parent size of 50 x 120 gives 25 x 120 within one frame, so the fitter does not stop
  // after its first fit.
  EXPECT_EQ(Size(element), Vector2(25.0f, 120.0f));

  // The fitter has to notice the new parent; had it held on to the old one, the size would stay at
  // 25 x 120. The new parent of 60 x 300 gives 30 x 300.
  element.GameObject().Transform().SetParent(&right.GameObject().Transform(), false);
  world_.StepFrames(1, kFrame);
  EXPECT_EQ(Size(element), Vector2(30.0f, 300.0f));
}

}  // namespace
