/*
 * Checks the geometry that images and raw images build, and the tint, alpha and texture handed to
 * the renderer. Most tests set fields on the fixture's image, call BuildMesh and look at single
 * vertices, or let Cover reduce the mesh to an area and a centroid, which keeps the checks free of
 * how the shape is cut into triangles. The fade test instead steps the world by a fixed time and
 * reads the colour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

// The region starts at x = 64 in a 256 x 128 texture. For a 64 x 32 sprite, u runs from 64 / 256 =
// 0.25 to 128 / 256 = 0.5 and v from 0 to 32 / 128 = 0.25.
std::shared_ptr<const Sprite> MakeSprite(Vector2 size, Vector4 border = Vector4(0), float pixelsPerUnit = 100) {
  auto texture = std::make_shared<TextureImage>();
  texture->width = 256;
  texture->height = 128;
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = texture;
  sprite->rect = {64, 0, size.x, size.y};
  sprite->border = border;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

// Twice the signed area of the triangle that the two edges span.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

// The centroid stays at zero for a mesh without area, which the empty fill case relies on.
struct Coverage {
  float area = 0;
  Vector2 centroid{0};
};

// Area and centroid of the mesh's triangles.
Coverage Cover(const UiMesh& mesh) {
  Coverage result;
  Vector2 weighted(0);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector2 a(mesh.vertices[mesh.indices[i]].position);
    const Vector2 b(mesh.vertices[mesh.indices[i + 1]].position);
    const Vector2 c(mesh.vertices[mesh.indices[i + 2]].position);
    // The absolute value makes the winding irrelevant. It also means that overlapping triangles
    // count twice, so overlaps raise the area above that of the rectangle.
    const float area = std::abs(Cross(b - a, c - a)) * 0.5f;
    result.area += area;
    weighted += (a + b + c) / 3.0f * area;
  }
  if (result.area > 0) result.centroid = weighted / result.area;
  return result;
}

// The image is 100 x 100 around its pivot, so its mesh runs from -50 to 50 on both axes unless a
// test resizes it.
class ImageTest : public UiTest {
 protected:
  ImageTest() : canvas(MakeCanvas()), image(MakeElement<Image>(canvas, "Image", {0, 0}, {100, 100})) {}
  Canvas& canvas;
  Image& image;
};

// The size in units is pixels times 100 over the sprite's pixels per unit: at 200, a width of 64
// becomes 32.
TEST_F(ImageTest, NativeSizeFollowsPixelsPerUnit) {
  image.sprite = MakeSprite({64, 32});
  image.SetNativeSize();
  EXPECT_EQ(image.GetRectTransform().SizeDelta(), Vector2(64, 32));
  image.sprite = MakeSprite({64, 32}, Vector4(0), 200);
  image.SetNativeSize();
  EXPECT_EQ(image.GetRectTransform().SizeDelta(), Vector2(32, 16)) << "a denser sprite is drawn smaller";
  EXPECT_FLOAT_EQ(image.PreferredWidth(), 32);
}

// Vertex 0 of a quad is its lower-left corner and vertex 2 its upper-right one, an order that
// other tests here use too.
TEST_F(ImageTest, SimpleMeshMapsTheSpriteRegion) {
  image.sprite = MakeSprite({64, 32});
  image.color = Color::Red();
  const auto mesh = image.BuildMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].position, Vector3(-50, -50, 0));
  EXPECT_EQ(mesh.vertices[2].position, Vector3(50, 50, 0));
  EXPECT_EQ(mesh.vertices[0].uv, Vector2(0.25f, 0));
  EXPECT_EQ(mesh.vertices[2].uv, Vector2(0.5f, 0.25f));
  EXPECT_EQ(mesh.vertices[1].color, Color::Red());
}

// A 2:1 sprite in a 100 x 100 square keeps the full width and takes half the height, centred, so y
// runs from -25 to 25.
TEST_F(ImageTest, PreserveAspectKeepsTheSpriteShape) {
  image.sprite = MakeSprite({64, 32});
  image.preserveAspect = true;
  const auto mesh = image.BuildMesh();
  EXPECT_EQ(mesh.vertices[0].position, Vector3(-50, -25, 0));
  EXPECT_EQ(mesh.vertices[2].position, Vector3(50, 25, 0));
}

// In a 200 x 50 rectangle the left border of 10 and the bottom border of 5 put the first quad's
// upper-right corner at (-100 + 10, -25 + 5).
TEST_F(ImageTest, SlicedKeepsBordersUnscaled) {
  image.sprite = MakeSprite({64, 32}, {10, 5, 20, 5});
  image.type = Image::Type::Sliced;
  image.GetRectTransform().SetSizeDelta({200, 50});
  auto mesh = image.BuildMesh();
  ASSERT_EQ(mesh.vertices.size(), 36u) << "nine quads";
  EXPECT_EQ(mesh.vertices[2].position, Vector3(-90, -20, 0)) << "lower-left corner quad ends at the borders";
  EXPECT_FLOAT_EQ(Cover(mesh).area, 200 * 50);

  // Leaving out the centre drops one quad of four vertices, 36 - 4 = 32.
  image.fillCenter = false;
  EXPECT_EQ(image.BuildMesh().vertices.size(), 32u);

  image.fillCenter = true;
  // The borders add up to 30 across but only 15 is there, so they halve to 5 and 10. At full size
  // the quads would overlap and Cover would report more than the rectangle's area.
  image.GetRectTransform().SetSizeDelta({15, 50});
  mesh = image.BuildMesh();
  EXPECT_NEAR(Cover(mesh).area, 15 * 50, 1e-3f) << "borders wider than the rectangle shrink together";
}

// Area and centroid together identify a fill: the area gives the amount, the sign of the centroid
// the side it starts from and the direction it sweeps.
struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  float area;  // fraction of the rectangle
  Vector2 centroidSign;  // sign of the filled part's centre, 0 for centred
};

TEST_F(ImageTest, FilledCoversTheAmountFromItsOrigin) {
  using M = Image::FillMethod;
  // Clockwise from the bottom leads to the left, so a quarter of the full circle fills the
  // lower-left square. Half of the 90 degree sweep from the lower left starts at the left edge and
  // covers the triangle above the diagonal, whose centroid is left of and above the middle.
  const FillCase cases[] = {
      {"horizontal from the left", M::Horizontal, 0, true, 0.25f, 0.25f, {-1, 0}},
      {"horizontal from the right", M::Horizontal, 1, true, 0.25f, 0.25f, {1, 0}},
      {"vertical from the top", M::Vertical, 1, true, 0.5f, 0.5f, {0, 1}},
      {"radial 360 full", M::Radial360, 0, true, 1.0f, 1.0f, {0, 0}},
      {"radial 360 from the bottom, clockwise", M::Radial360, 0, true, 0.25f, 0.25f, {-1, -1}},
      {"radial 360 from the bottom, counter-clockwise", M::Radial360, 0, false, 0.25f, 0.25f, {1, -1}},
      {"radial 360 half from the top", M::Radial360, 2, true, 0.5f, 0.5f, {1, 0}},
      {"radial 180 from the bottom, half", M::Radial180, 0, true, 0.5f, 0.5f, {-1, 0}},
      {"radial 90 from the lower left, half", M::Radial90, 0, true, 0.5f, 0.5f, {-1, 1}},
      {"radial 90 from the lower left, counter-clockwise", M::Radial90, 0, false, 0.5f, 0.5f, {1, -1}},
      {"nothing", M::Radial360, 0, true, 0.0f, 0.0f, {0, 0}},
  };
  image.type = Image::Type::Filled;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const auto cover = Cover(image.BuildMesh());
    EXPECT_NEAR(cover.area, c.area * 100 * 100, 1e-2f);
    for (int axis = 0; axis < 2; ++axis) {
      if (c.centroidSign[axis] == 0) {
        EXPECT_NEAR(cover.centroid[axis], 0, 1e-3f);
      } else {
        // The product is positive when the centroid lies on the expected side, and the bound of 1
        // asks for a clear offset rather than a rounding error.
        EXPECT_GT(cover.centroid[axis] * c.centroidSign[axis], 1.0f);
      }
    }
  }
}

TEST_F(ImageTest, TiledRepeatsTheSpriteAtItsSizeAndCutsTheLastTilesWithoutSqueezingThem) {
  // 40 x 30 units of sprite in a 100 x 100 rectangle: 3 columns (the last cut to 20), 4 rows (the
  // last cut to 10).
  image.sprite = MakeSprite({40, 30});
  image.type = Image::Type::Tiled;
  const auto mesh = image.BuildMesh();
  // Three columns times four rows of separate quads with four vertices each, 48 in all.
  ASSERT_EQ(mesh.vertices.size(), 3u * 4u * 4u);
  EXPECT_FLOAT_EQ(Cover(mesh).area, 100.0f * 100.0f);
  const Rect uv = image.sprite->UvRect();
  // The last tile of the first row: x from 30 to 50, half the sprite's width.
  const auto& cut = mesh.vertices[2 * 4 + 2];
  // Index 2 * 4 + 2 is the upper-right corner of the third quad. The first two tiles span -50 to
  // -10 and -10 to 30, which leaves 20 of 40 units for this one. Its height is uncut, so v still
  // reaches the top of the region.
  EXPECT_FLOAT_EQ(cut.position.x, 50.0f);
  EXPECT_FLOAT_EQ(cut.uv.x, uv.XMin() + uv.width * 0.5f);
  EXPECT_FLOAT_EQ(cut.uv.y, uv.YMax());

  // With borders the frame stays as a sliced image draws it and only the middle repeats.
  image.sprite = MakeSprite({40, 30}, {10, 10, 10, 10});
  const auto framed = image.BuildMesh();
  EXPECT_FLOAT_EQ(Cover(framed).area, 100.0f * 100.0f);
  // Borders of 10 on each side leave a middle of 80 x 80, and only the frame remains once that is
  // gone.
  image.fillCenter = false;
  EXPECT_FLOAT_EQ(Cover(image.BuildMesh()).area, 100.0f * 100.0f - 80.0f * 80.0f);
}

// The alphas of nested groups multiply, 0.5 * 0.5 = 0.25, until the inner group ignores its
// parents and its own 0.5 is left.
TEST_F(ImageTest, RendererDataCarriesTintGroupAlphaAndTexture) {
  image.sprite = MakeSprite({64, 32});
  canvas.GameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& inner = image.GameObject().AddComponent<CanvasGroup>();
  inner.alpha = 0.5f;
  // A duration of 0 applies the colour at once, so the data can be read without stepping a frame.
  image.CrossFadeColor(Color::Blue(), 0, true, true);
  auto data = image.BuildRendererData();
  EXPECT_FLOAT_EQ(data.alpha, 0.25f);
  EXPECT_EQ(data.tint, Color::Blue());
  EXPECT_EQ(data.texture, image.sprite->texture);
  EXPECT_FALSE(data.clipRect.has_value());
  inner.ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(image.BuildRendererData().alpha, 0.5f);
}

TEST_F(ImageTest, CrossFadeReachesItsTargetOverItsDuration) {
  image.CrossFadeColor(Color::Black(), 0.5f, false, true);
  // 15 frames of 1/60 s are 0.25 s, half of the fade, so red has gone from 1 to about 0.5.
  world_.StepFrames(15, 1.0 / 60.0);
  EXPECT_NEAR(image.RendererColor().r, 0.5f, 0.02f);
  // One frame more than the fade needs, 31 in total, so rounding in the summed time cannot leave
  // it just short of the exact target.
  world_.StepFrames(16, 1.0 / 60.0);
  EXPECT_EQ(image.RendererColor(), Color::Black());
}

// The native size is the shown part of the texture: 0.5 * 64 by 0.5 * 32 gives 32 x 16. The
// region's far corner lies at 0.5 + 0.5 = 1 across and 0.5 up.
TEST_F(ImageTest, RawImageDrawsItsUvRect) {
  auto& raw = MakeElement<RawImage>(canvas, "Raw", {0, 0}, {10, 10});
  auto texture = std::make_shared<TextureImage>();
  texture->width = 64;
  texture->height = 32;
  raw.texture = texture;
  raw.uvRect = {0.5f, 0, 0.5f, 0.5f};
  raw.SetNativeSize();
  EXPECT_EQ(raw.GetRectTransform().SizeDelta(), Vector2(32, 16));
  const auto mesh = raw.BuildMesh();
  EXPECT_EQ(mesh.vertices[0].uv, Vector2(0.5f, 0));
  EXPECT_EQ(mesh.vertices[2].uv, Vector2(1, 0.5f));
}

}  // namespace
}  // namespace Engine::Testing
