/*
 * Checks which graphics lie under a screen point and in what order, from the topmost down. The
 * fixture lays two overlapping panels on one canvas, and the tests then add groups, masks, nested
 * canvases or world canvases and ask again at chosen points. Order comes from the hierarchy within
 * a canvas and from sorting order between canvases, with an overlay ahead of a world canvas. Most
 * points are offsets from the screen centre, so hits can be worked out from the element
 * rectangles.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class RaycastTest : public UiTest {
 protected:
  RaycastTest() {
    canvas = &MakeCanvas();
    // Back covers -100 to 100 both ways, Front 0 to 100 across and -50 to 50 up. So 50, 0 hits
    // both and -50, 0 hits Back alone.
    back = &MakeElement(*canvas, "Back", {0, 0}, {200, 200});
    front = &MakeElement(*canvas, "Front", {50, 0}, {100, 100});
  }
  Canvas* canvas;
  Panel* back;
  Panel* front;
};

TEST_F(RaycastTest, LaterSiblingIsOnTop) {
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Front", "Back"));
  EXPECT_THAT(TopNames(ScreenCenter({-50, 0})), ElementsAre("Back"));
  EXPECT_THAT(TopNames(ScreenCenter({300, 0})), IsEmpty());
  // The first sibling is drawn first and so ends up underneath.
  front->Transform().SetAsFirstSibling();
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Back", "Front"));
}

TEST_F(RaycastTest, SkipsWhatCannotBeHit) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  // The lambdas read front when they run, not when the table is built, so front must point at the
  // new copy before change is called.
  const Case cases[] = {
      {"not a raycast target", [&] { front->raycastTarget = false; }},
      {"disabled graphic", [&] { front->SetEnabled(false); }},
      {"inactive object", [&] { front->GameObject().SetActive(false); }},
      {"group that does not block raycasts",
       [&] { front->GameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& copy = Instantiate(front->GameObject(), &canvas->Transform());
    front->GameObject().SetActive(false);
    front = copy.GetComponent<Panel>();
    c.change();
    EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Back"));
  }
}

TEST_F(RaycastTest, ParentGroupBlocksUnlessIgnored) {
  auto& holder = MakeElement(*canvas, "Holder", {0, 0}, {400, 400});
  // The holder covers both panels and would itself be reported if it stayed a raycast target.
  holder.raycastTarget = false;
  // The holder is centred on the canvas and the local position is kept, so Front stays where it
  // was.
  front->Transform().SetParent(&holder.Transform(), false);
  auto& outer = holder.GameObject().AddComponent<CanvasGroup>();
  outer.blocksRaycasts = false;
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Back"));

  auto& inner = front->GameObject().AddComponent<CanvasGroup>();
  // The inner group cuts Front off from the outer one, so the outer refusal to block no longer
  // reaches it.
  inner.ignoreParentGroups = true;
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Front", "Back"));
}

TEST_F(RaycastTest, MaskedOutAreaIsNotHit) {
  auto& viewport = MakeElement(*canvas, "Viewport", {0, 0}, {100, 100});
  viewport.raycastTarget = false;
  viewport.GameObject().AddComponent<RectMask2D>();
  // Spans x from -100 to 100; only -50..50 is inside the viewport.
  auto& item = MakeElement(viewport, "Item", {0, 0}, {200, 20});
  // Front starts at 0, so at -20 the item has just Back beneath it. At 80 the item's own rectangle
  // would still reach, but the viewport ends at 50.
  EXPECT_THAT(TopNames(ScreenCenter({-20, 0})), ElementsAre("Item", "Back"));
  EXPECT_THAT(TopNames(ScreenCenter({80, 0})), ElementsAre("Front", "Back")) << "the item is clipped there";
  auto clip = item.BuildRendererData().clipRect;
  ASSERT_TRUE(clip.has_value());
  EXPECT_FLOAT_EQ(clip->XMin(), -50);
  EXPECT_FLOAT_EQ(clip->XMax(), 50);
}

TEST_F(RaycastTest, MaskClipsOnlyWithItsGraphic) {
  auto& holder = SceneObject::Create("Holder");
  holder.Transform().SetParent(&canvas->Transform(), false);
  EnsureRectTransform(holder).SetSizeDelta({100, 100});
  auto& mask = holder.AddComponent<Mask>();
  // The item reaches 150 to either side and the mask's rectangle 50, so -80 tells clipped from
  // unclipped and -40 is inside in both cases.
  auto& item = MakeElement(mask, "Item", {0, 0}, {300, 20});
  EXPECT_THAT(TopNames(ScreenCenter({-80, 0})), ElementsAre("Item", "Back")) << "a mask without a graphic clips nothing";

  auto& shape = holder.AddComponent<Panel>();
  // The shape gives the mask its area without being reported as a hit itself.
  shape.raycastTarget = false;
  EXPECT_THAT(TopNames(ScreenCenter({-80, 0})), ElementsAre("Back"));
  EXPECT_THAT(TopNames(ScreenCenter({-40, 0})), ElementsAre("Item", "Back"));
  mask.SetEnabled(false);
  EXPECT_THAT(TopNames(ScreenCenter({-80, 0})), ElementsAre("Item", "Back"));
  (void)item;
}

TEST_F(RaycastTest, HigherSortingOrderCanvasWinsWhateverItsCreationOrder) {
  auto& popup = MakeCanvas("Popup", 5);
  MakeElement(popup, "Dialog", {50, 0}, {50, 50});
  // Orders are changed after both canvases exist, so the ranking has to follow the current values:
  // 5 against 1 puts the popup on top, 0 against 1 puts it below.
  canvas->sortingOrder = 1;
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Dialog", "Front", "Back"));
  popup.sortingOrder = 0;
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Front", "Back", "Dialog"));
}

TEST_F(RaycastTest, NestedCanvasWithOverrideSortingIsAnsweredOnce) {
  auto& nestedObject = SceneObject::Create("Nested");
  nestedObject.Transform().SetParent(&canvas->Transform(), false);
  EnsureRectTransform(nestedObject).Stretch();
  auto& nested = nestedObject.AddComponent<Canvas>();
  nested.overrideSorting = true;
  nested.sortingOrder = 3;
  nestedObject.AddComponent<GraphicRaycaster>();
  // As first sibling the nested canvas would lie under Back and Front, so the order of 3 alone can
  // lift the tooltip above them.
  nestedObject.Transform().SetAsFirstSibling();
  MakeElement(nested, "Tooltip", {50, 0}, {20, 20});
  EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Tooltip", "Front", "Back"))
      << "drawn first in the hierarchy, but its own order puts it on top; no hit is reported twice";
  // The two are Back and Front; the tooltip is listed by the nested canvas and must not appear
  // here as well.
  ASSERT_EQ(canvas->GraphicsInDrawOrder().size(), 2u) << "the nested canvas draws its own";
  EXPECT_EQ(canvas->GraphicsInDrawOrder()[1], front);
  EXPECT_EQ(nested.GraphicsInDrawOrder().size(), 1u);
}

// A window hidden by switching off its nested canvas or its own raycaster takes no presses through
// the canvas above it, whichever of the two a hidden window switches off.
TEST_F(RaycastTest, ASwitchedOffNestedCanvasOrItsRaycasterTakesNoPresses) {
  struct Case {
    const char* name;
    bool withRaycaster;
    std::function<void(Canvas&, GraphicRaycaster*)> change;
  };
  const Case cases[] = {
      {"canvas off, no raycaster of its own", false, [](Canvas& nested, GraphicRaycaster*) { nested.SetEnabled(false); }},
      {"canvas off, raycaster on", true, [](Canvas& nested, GraphicRaycaster*) { nested.SetEnabled(false); }},
      {"raycaster off", true, [](Canvas&, GraphicRaycaster* raycaster) { raycaster->SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& nestedObject = SceneObject::Create("Window");
    nestedObject.Transform().SetParent(&canvas->Transform(), false);
    EnsureRectTransform(nestedObject).Stretch();
    auto& nested = nestedObject.AddComponent<Canvas>();
    // The pointer is null in the case without a raycaster, and that case's change must not use it.
    GraphicRaycaster* raycaster = c.withRaycaster ? &nestedObject.AddComponent<GraphicRaycaster>() : nullptr;
    MakeElement(nested, "Backdrop", {0, 0}, {400, 400});
    // The backdrop has to be hit before the change, or its absence afterwards would prove nothing.
    // Its place in the order is not the point here.
    EXPECT_THAT(TopNames(ScreenCenter({50, 0})), UnorderedElementsAre("Backdrop", "Front", "Back"));
    c.change(nested, raycaster);
    EXPECT_THAT(TopNames(ScreenCenter({50, 0})), ElementsAre("Front", "Back"));
    nestedObject.SetActive(false);
  }
}

TEST_F(RaycastTest, OverlayIsAboveAWorldCanvas) {
  auto& world = MakeCanvas("World", 100);
  world.renderMode = RenderMode::WorldSpace;
  // A camera looking down +z from z = -10 with one world unit per pixel.
  world.worldCamera.screenPointToRay = [](Vector2 point) { return Ray{{point, -10.0f}, {0, 0, 1}}; };
  auto& rect = world.GetRectTransform();
  rect.SetSizeDelta({100, 100});
  // With a size of 100 around this point, the sign covers x from 370 to 470 and y from 250 to 350.
  world.Transform().SetPosition({420, 300, 5});
  MakeElement(world, "Sign", {0, 0}, {100, 100});

  const auto hits = events->RaycastAll(ScreenCenter({50, 0}));
  ASSERT_EQ(hits.size(), 3u);
  // The world canvas has a sorting order of 100 and still comes last, because the overlay goes
  // first whatever the numbers say.
  EXPECT_EQ(hits[0].gameObject->Name(), "Front");
  EXPECT_EQ(hits[2].gameObject->Name(), "Sign");
  EXPECT_FLOAT_EQ(hits[2].distance, 15.0f);
  EXPECT_THAT(TopNames({440, 380}), ElementsAre("Back")) << "above the sign";

  // An empty camera has no function to turn a screen point into a ray.
  world.worldCamera = {};
  EXPECT_THAT(TopNames({440, 300}), ElementsAre("Front", "Back")) << "no camera: the world canvas cannot be hit";
}

TEST_F(RaycastTest, WorldCanvasIsHitThroughACamera) {
  // The overlay panels would be reported at the centre too, so they are hidden to leave the sign
  // as the one possible hit.
  front->GameObject().SetActive(false);
  back->GameObject().SetActive(false);
  auto& eye = SceneObject::Create("Camera");
  eye.Transform().SetPosition({0, 0, -10});
  auto& camera = eye.AddComponent<Camera>();
  auto& world = MakeCanvas("World");
  world.renderMode = RenderMode::WorldSpace;
  world.worldCamera = CanvasCamera::From(camera);
  world.GetRectTransform().SetSizeDelta({2, 2});
  // Position and scale are set explicitly, so the 2 by 2 rectangle measures two world units and
  // stands 10 units in front of the camera.
  world.Transform().SetPosition({0, 0, 0});
  world.Transform().SetLocalScale({1, 1, 1});
  MakeElement(world, "Sign", {0, 0}, {2, 2});

  EXPECT_THAT(TopNames(ScreenCenter({0, 0})), ElementsAre("Sign"));
  EXPECT_THAT(TopNames({5, 5}), IsEmpty()) << "the corner of the screen looks past the sign";
  Destroy(eye);
  // The canvas keeps the camera link made by From and nobody resets it, so the link itself has to
  // cope with the camera being gone.
  Frame();
  EXPECT_THAT(TopNames(ScreenCenter({0, 0})), IsEmpty()) << "no camera, no hits";
}

TEST_F(RaycastTest, PointerOverInterfaceIsKnownAfterTheFrame) {
  // MoveTo runs a frame, and the answer asked for below is the one that frame left behind. The
  // second point, at 350, is well outside both panels.
  MoveTo(ScreenCenter({50, 0}));
  EXPECT_TRUE(events->IsPointerOverGameObject());
  MoveTo(ScreenCenter({350, 0}));
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

}  // namespace
}  // namespace Engine::Testing
