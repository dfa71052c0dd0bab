/*
 * Checks how the batcher turns a tree of canvases into draws made of vertices, indices and
 * batches. The fixture makes one canvas; a test hangs elements on it, calls Build and looks at the
 * result. Build brings the canvases up to date, gathers the root canvases in order of creation and
 * hands them to the batcher, with an optional function that maps a camera to its view. The tests
 * cover what may share a batch, how masks and clips are carried in it, and the order of the draws.
 * Plain images give one quad each, so counts of indices and vertices show what was drawn.
 */
#include "engine/ui/canvas_batcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

using Stencil = RenderFrame::UiBatch::Stencil;
using ::testing::ElementsAre;

// Makes an opaque white sprite that covers its whole texture, with four bytes for each pixel.
// Every call makes a new texture, so sprites from two calls do not share one even at equal sizes.
std::shared_ptr<Sprite> SpriteWith(int width, int height) {
  auto texture = std::make_shared<TextureImage>();
  texture->width = width;
  texture->height = height;
  texture->pixels.assign(static_cast<std::size_t>(width * height * 4), 255);
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(height)};
  return sprite;
}

class CanvasBatcherTest : public UiTest {
 protected:
  CanvasBatcherTest() : canvas(MakeCanvas()) {}

  std::vector<RenderFrame::CanvasDraw> Build(const CanvasBatcher::ViewOfCamera& viewOf = {}) {
    // No frame is stepped between a change and the build, so pending changes have to be brought in
    // here.
    Canvas::ForceUpdateCanvases();
    std::vector<Canvas*> roots;
    for (auto* root : FindObjectsOfType<Canvas>()) {
      // The search also finds nested canvases. They are reached through their root, so passing
      // them too would hand them over twice.
      if (root->IsRootCanvas()) roots.push_back(root);
    }
    // Found in creation order, as the registry keeps them.
    std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->InstanceId() < b->InstanceId(); });
    // The order of the roots matters, because canvases that sort equally keep it.
    return CanvasBatcher::Build(roots, viewOf);
  }

  // A quad has six indices, so a count of 12 stands for two quads.
  static std::vector<std::uint32_t> Counts(const RenderFrame::CanvasDraw& draw) {
    std::vector<std::uint32_t> counts;
    for (const auto& batch : draw.batches) counts.push_back(batch.indexCount);
    return counts;
  }

  Canvas& canvas;
};

TEST_F(CanvasBatcherTest, NeighboursThatShareTheirStateShareABatchAndDrawOrderIsKept) {
  MakeElement<Image>(canvas, "A", {-100, 0}, {10, 10});
  MakeElement<Image>(canvas, "B", {0, 0}, {10, 10});
  auto draws = Build();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_THAT(Counts(draws[0]), ElementsAre(12u)) << "two plain quads, one batch";

  auto& textured = MakeElement<Image>(canvas, "Textured", {50, 0}, {10, 10});
  textured.sprite = SpriteWith(4, 4);
  MakeElement<Image>(canvas, "C", {100, 0}, {10, 10});
  draws = Build();
  EXPECT_THAT(Counts(draws[0]), ElementsAre(12u, 6u, 6u)) << "the texture cuts the run; the last plain quad comes after it";
  EXPECT_EQ(draws[0].batches[1].texture.image, textured.sprite->texture);
  EXPECT_TRUE(draws[0].batches[2].texture.IsEmpty());
  // The first two quads take indices 0 to 11 and the textured one 12 to 17. The last plain quad
  // matches the first batch, but joining it would draw it beneath the textured one.
  EXPECT_EQ(draws[0].batches[2].firstIndex, 18u);
}

TEST_F(CanvasBatcherTest, VerticesAreInWorldSpaceTintedAndFadedByTheirGroups) {
  auto& parent = MakeElement<Image>(canvas, "Parent", {100, 50}, {40, 20});
  parent.color = Color(1.0f, 0.5f, 0.25f, 1.0f);
  parent.GameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  // The duration of zero puts the tint in place at once, so no frame has to run before the build.
  parent.CrossFadeColor(Color(0.5f, 1.0f, 1.0f, 1.0f), 0, true, true);
  auto& child = MakeElement<Image>(parent, "Child", {10, 0}, {4, 4});
  child.GameObject().SetActive(false);
  const auto draws = Build();
  ASSERT_EQ(draws.size(), 1u);
  const auto& vertices = draws[0].vertices;
  ASSERT_EQ(vertices.size(), 4u) << "the inactive child draws nothing";
  // The overlay's world space is screen pixels from the bottom left.
  const Vector2 centre = ScreenCenter({100, 50});
  // Corners 0 and 2 lie opposite each other, half of the 40 by 20 size away from the centre.
  EXPECT_EQ(Vector2(vertices[0].position), centre + Vector2(-20, -10));
  EXPECT_EQ(Vector2(vertices[2].position), centre + Vector2(20, 10));
  // Red is 1 * 0.5, green 0.5 * 1, blue 0.25 * 1 and alpha 1 * 0.5 from the group.
  EXPECT_EQ(vertices[0].color, Color(0.5f, 0.5f, 0.25f, 0.5f)) << "colour times tint, alpha times the groups";

  child.GameObject().SetActive(true);
  EXPECT_EQ(Build()[0].vertices.size(), 8u) << "active children follow their parent";
}

TEST_F(CanvasBatcherTest, AMaskDrawsItsGraphicIntoTheStencilAroundItsChildren) {
  auto& outer = MakeElement<Image>(canvas, "Outer", {0, 0}, {100, 100});
  // Hiding the mask's graphic turns off its colour but not its stencil step, so the children are
  // still cut to its shape.
  outer.GameObject().AddComponent<Mask>().showMaskGraphic = false;
  auto& inner = MakeElement<Image>(outer, "Inner", {0, 0}, {50, 50});
  inner.GameObject().AddComponent<Mask>();
  MakeElement<Image>(inner, "Deepest", {0, 0}, {10, 10});
  MakeElement<Image>(outer, "Sibling", {30, 0}, {10, 10});
  MakeElement<Image>(canvas, "After", {200, 0}, {10, 10});
  const auto draws = Build();
  ASSERT_EQ(draws.size(), 1u);
  std::vector<std::tuple<Stencil, int, bool>> steps;
  // A mask pushes at the depth it sits at, its children are tested one deeper, and the pop carries
  // the same depth as the push. The inner mask pushes at 1, its child is tested at 2 and it pops
  // at 1, which leaves the sibling to be tested at 1.
  for (const auto& batch : draws[0].batches) steps.emplace_back(batch.stencil, batch.stencilDepth, batch.writeColor);
  EXPECT_THAT(steps, ElementsAre(std::tuple(Stencil::Push, 0, false),  // the outer mask, hidden
                                 std::tuple(Stencil::Push, 1, true),   // the inner mask, shown inside the outer
                                 std::tuple(Stencil::Test, 2, true),   // inside both
                                 std::tuple(Stencil::Pop, 1, false),   // the inner mask taken out
                                 std::tuple(Stencil::Test, 1, true),   // the sibling, inside the outer only
                                 std::tuple(Stencil::Pop, 0, false),
                                 std::tuple(Stencil::Test, 0, true)));  // after every mask
}

TEST_F(CanvasBatcherTest, AMaskWithoutAGraphicOrThatIsOffDoesNotTouchTheStencil) {
  // Built by hand because an element made from an Image would bring a graphic along, and this mask
  // must have none.
  auto& holder = SceneObject::Create("Holder");
  holder.Transform().SetParent(&canvas.Transform(), false);
  EnsureRectTransform(holder).SetSizeDelta({50, 50});
  auto& bare = holder.AddComponent<Mask>();
  MakeElement<Image>(bare, "Child", {0, 0}, {10, 10});
  auto& switched = MakeElement<Image>(canvas, "Switched", {100, 0}, {50, 50}).GameObject().AddComponent<Mask>();
  switched.SetEnabled(false);
  MakeElement<Image>(switched, "Free", {0, 0}, {10, 10});
  const auto draws = Build();
  // With neither mask at work, the three plain images have the same state and fall into one batch.
  ASSERT_EQ(draws[0].batches.size(), 1u);
  EXPECT_EQ(draws[0].batches[0].stencil, Stencil::Test);
  EXPECT_EQ(draws[0].batches[0].stencilDepth, 0);
}

TEST_F(CanvasBatcherTest, RectMasksGiveTheirIntersectionAsTheClipAndWhatTheyHideIsLeftOut) {
  auto& viewport = MakeElement<Image>(canvas, "Viewport", {0, 0}, {100, 100});
  viewport.GameObject().AddComponent<RectMask2D>();
  auto& strip = MakeElement<Image>(viewport, "Strip", {40, 0}, {60, 40});
  strip.GameObject().AddComponent<RectMask2D>();
  // Much wider than its clip. The quad is not cut to size; the clip travels with the batch.
  MakeElement<Image>(strip, "Item", {0, 0}, {200, 10});
  MakeElement<Image>(viewport, "Gone", {0, 0}, {10, 10}).GameObject().AddComponent<CanvasGroup>().alpha = 0.0f;
  const auto draws = Build();
  const auto& batches = draws[0].batches;
  // A clipper clips its own object too: the viewport by itself, the strip and its item by both.
  ASSERT_EQ(batches.size(), 2u) << "the faded-out graphic costs nothing";
  ASSERT_TRUE(batches[0].clip.has_value());
  // The clip is measured from the middle of the canvas, unlike the vertices, which are in screen
  // pixels.
  EXPECT_EQ(*batches[0].clip, Rect::MinMaxRect(-50, -50, 50, 50));
  ASSERT_TRUE(batches[1].clip.has_value());
  // The strip spans x 10..70 and is cut by the viewport at 50.
  EXPECT_EQ(*batches[1].clip, Rect::MinMaxRect(10, -20, 50, 20));
  EXPECT_EQ(batches[1].indexCount, 12u) << "the strip and its item share the clip";

  // The strip now spans x 470 to 530 while the viewport ends at 50, so the two clips have no area
  // in common.
  strip.GetRectTransform().SetAnchoredPosition({500, 0});  // wholly outside the viewport
  const auto moved = Build();
  EXPECT_EQ(moved[0].batches.size(), 1u) << "clipped to nothing: neither the strip nor its item draws";
}

struct SortCase {
  const char* name;
  RenderMode mode;
  int order;
  int layer;
};

TEST_F(CanvasBatcherTest, CanvasesComeOutWorldFirstThenByViewThenBySortingLayerAndOrder) {
  // The fixture's own canvas would otherwise add an overlay to the list.
  canvas.GameObject().SetActive(false);
  auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
  const SortCase cases[] = {
      {"overlay 5", RenderMode::ScreenSpaceOverlay, 5, 0},  {"world", RenderMode::WorldSpace, 9, 0},
      {"overlay -1", RenderMode::ScreenSpaceOverlay, -1, 0}, {"camera 3", RenderMode::ScreenSpaceCamera, 3, 0},
      {"overlay layer 1", RenderMode::ScreenSpaceOverlay, -9, 1}, {"overlay 5 again", RenderMode::ScreenSpaceOverlay, 5, 0},
  };
  // The widths run from 10 for the first case to 15 for the sixth, so the two overlays of order 5
  // can be told apart below.
  float width = 10.0f;
  for (const auto& c : cases) {
    auto& made = MakeCanvas(c.name, c.order);
    made.renderMode = c.mode;
    made.sortingLayerID = c.layer;
    if (c.mode == RenderMode::ScreenSpaceCamera) made.worldCamera = CanvasCamera::From(camera);
    if (c.mode == RenderMode::WorldSpace) EnsureRectTransform(made.GameObject()).SetSizeDelta({100, 100});
    // Each canvas's image is one unit wider than the last, to tell them apart.
    MakeElement<Image>(made, std::string(c.name) + " image", {0, 0}, {width++, 1});
  }
  // Gives the camera view 0; -1 stands for a camera that does not draw.
  const auto draws = Build([&](const Camera& seen) { return &seen == &camera ? 0 : -1; });
  std::vector<std::pair<CanvasSpace, int>> order;
  for (const auto& draw : draws) order.emplace_back(draw.space, draw.sortingOrder);
  // The kind of canvas comes before the numbers, so the world canvas leads despite its order of 9.
  // Among the overlays the layer comes before the order, which puts -9 on layer 1 behind 5 on
  // layer 0.
  EXPECT_THAT(order, ElementsAre(std::pair(CanvasSpace::World, 9), std::pair(CanvasSpace::Camera, 3),
                                 std::pair(CanvasSpace::Overlay, -1), std::pair(CanvasSpace::Overlay, 5),
                                 std::pair(CanvasSpace::Overlay, 5), std::pair(CanvasSpace::Overlay, -9)));
  EXPECT_EQ(draws[1].view, 0);
  // Equal orders keep the order the canvases came in: the first "overlay 5" is the first made.
  EXPECT_FLOAT_EQ(draws[3].vertices[2].position.x - draws[3].vertices[0].position.x, 10.0f);
  EXPECT_FLOAT_EQ(draws[4].vertices[2].position.x - draws[4].vertices[0].position.x, 15.0f);

  // A camera canvas whose camera does not draw this frame shows as an overlay.
  const auto without = Build([](const Camera&) { return -1; });
  EXPECT_EQ(std::count_if(without.begin(), without.end(), [](const auto& d) { return d.space == CanvasSpace::Camera; }), 0);
}

TEST_F(CanvasBatcherTest, NestedCanvasesDrawInlineUnlessTheyOverrideSorting) {
  MakeElement<Image>(canvas, "Before", {0, 0}, {10, 10});
  auto& holder = MakeElement<Image>(canvas, "Holder", {0, 0}, {20, 20});
  // The canvas sits on the holder itself, so the holder's own image belongs to it as well as the
  // child.
  auto& nested = holder.GameObject().AddComponent<Canvas>();
  MakeElement<Image>(nested, "Inside", {0, 0}, {30, 30});
  MakeElement<Image>(canvas, "After", {0, 0}, {40, 40});
  auto draws = Build();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].vertices.size(), 4u * 4u) << "before, holder, inside, after";

  // Sorting by itself takes the nested canvas out of its parent's draw and into one of its own.
  // The four quads split into two and two, and order -3 puts the nested pair first.
  nested.overrideSorting = true;
  nested.sortingOrder = -3;
  draws = Build();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sortingOrder, -3) << "the nested canvas now sorts below its parent";
  EXPECT_EQ(draws[0].vertices.size(), 2u * 4u) << "the holder and its child";
  EXPECT_EQ(draws[1].vertices.size(), 2u * 4u);
}

TEST_F(CanvasBatcherTest, TextDrawsGlyphsFromTheAtlasRightWayUpAndSpritesFromTheirTexture) {
  auto& label = MakeElement<Text>(canvas, "Label", {0, 0}, {300, 60});
  label.Settings().fontSize = 20;
  auto asset = std::make_shared<TextSpriteAsset>();
  asset->sprites.push_back(SpriteWith(8, 8));
  label.spriteAsset = asset;
  // The number in the tag picks from the asset's list, which holds one sprite at index 0.
  label.SetText("Ab<sprite=0>");
  const auto draws = Build();
  const auto& batches = draws[0].batches;
  ASSERT_EQ(batches.size(), 2u) << "the glyphs, the sprite";
  EXPECT_TRUE(batches[0].texture.glyphs);
  // Two letters at six indices each; the sprite has a texture of its own and cannot join them.
  EXPECT_EQ(batches[0].indexCount, 12u);
  EXPECT_EQ(batches[1].texture.image, asset->sprites[0]->texture);
  // The atlas's rows run top first: a glyph's bottom corners sample further down it than its top;
  // a sprite's texture runs bottom first, so its bottom samples its lower edge.
  const auto corner = [&](const RenderFrame::UiBatch& batch, int k) {
    // Goes through the index buffer, as a batch knows its first index and not its first vertex.
    // The first two indices of a quad lead to a bottom corner and the top corner above it.
    return draws[0].vertices[draws[0].indices[batch.firstIndex + static_cast<std::uint32_t>(k)]];
  };
  // Settles that corner 0 is the lower one, which gives the comparison of texture coordinates its
  // meaning.
  EXPECT_LT(corner(batches[0], 0).position.y, corner(batches[0], 1).position.y);
  EXPECT_GT(corner(batches[0], 0).uv.y, corner(batches[0], 1).uv.y);
  EXPECT_LT(corner(batches[1], 0).uv.y, corner(batches[1], 1).uv.y);
}

}  // namespace
}  // namespace Engine::Testing
