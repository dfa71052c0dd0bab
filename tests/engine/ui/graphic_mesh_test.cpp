// A graphic keeps its mesh between frames until something it is made from changes. A change the
// graphic fails to notice would draw last frame's mesh: each case below changes one kind of data
// after the mesh was kept and expects the mesh drawn to be the one built from scratch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_frame.h"
#include "engine/scene/scene_functions.h"
#include "engine/ui/canvas_batcher.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

// The region starts 64 pixels into a 256 x 128 texture, so sprites of different sizes differ in
// their texture coordinates: a width of 64 ends at u = 0.5, a width of 32 at 0.375.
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

// Compares exactly, without a tolerance: a kept mesh and a fresh one come from the same
// computation on the same data, so any difference means that the kept one is out of date.
bool SameMesh(const UiMesh& a, const UiMesh& b) {
  // Comparing the sizes first also keeps the loop below within both vertex lists.
  if (a.indices != b.indices || a.vertices.size() != b.vertices.size()) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const auto &x = a.vertices[i], &y = b.vertices[i];
    if (x.position != y.position || !(x.color == y.color) || x.uv != y.uv || x.texture != y.texture) return false;
  }
  return true;
}

// The world holds a canvas with a parent panel and the graphic under test stretched over it, so
// that a change of the parent's rectangle reaches the graphic's.
class GraphicMeshTest : public UiTest {
 protected:
  // The parent is made on the canvas, which works because canvas is declared before parent and is
  // therefore initialised first.
  GraphicMeshTest() : canvas(MakeCanvas()), parent(MakeElement(canvas, "Parent", {0, 0}, {200, 120})) {}

  // With a zero size and stretched anchors the graphic takes the parent's rectangle, 200 x 120 at
  // the start, and has no size of its own.
  template <typename T>
  T& MakeStretched() {
    auto& graphic = MakeElement<T>(parent, "Graphic", {0, 0}, {0, 0});
    graphic.GetRectTransform().Stretch();
    return graphic;
  }

  // Builds and keeps the mesh, applies the change, and checks that the change shows.
  void ExpectChangeSeen(const Graphic& graphic, const std::string& what, const std::function<void()>& change) {
    SCOPED_TRACE(what);
    // A copy by value, so it still holds the old vertices after the graphic has rebuilt its mesh.
    // This call also makes the graphic keep a mesh, without which there would be nothing to go
    // stale.
    const UiMesh before = graphic.CurrentMesh();
    ASSERT_TRUE(SameMesh(graphic.CurrentMesh(), before)) << "an unchanged graphic keeps its mesh";
    change();
    const UiMesh fresh = graphic.BuildMesh();
    // Without this, a change with no visible effect would pass even if the graphic never noticed
    // it. A failed ASSERT leaves only this helper, so the caller goes on with its next case.
    ASSERT_FALSE(SameMesh(fresh, before)) << "the change must alter the mesh for the case to mean anything";
    EXPECT_TRUE(SameMesh(graphic.CurrentMesh(), fresh)) << "the kept mesh was drawn after the change";
  }

  Canvas& canvas;
  Panel& parent;
};

// A change and the name it is reported under. The functions capture the test's objects by
// reference and run later, from the loop.
struct Change {
  const char* what;
  std::function<void()> apply;
};

// The changes pile up on one image, so each case starts from what the earlier ones left and their
// order matters. Many are plain assignments to fields rather than calls of a setter, so the image
// has to find them out when its mesh is asked for.
TEST_F(GraphicMeshTest, AnImageSeesEveryChangeOfWhatItIsMadeFrom) {
  auto& image = MakeStretched<Image>();
  const Change changes[] = {
      {"colour", [&] { image.color = Color::Red(); }},
      {"sprite", [&] { image.sprite = MakeSprite({64, 32}); }},
      {"another sprite's region", [&] { image.sprite = MakeSprite({32, 32}); }},
      {"type sliced", [&] {
         // The border of 8 on each side stays in place for the multiplier, reference pixels and
         // fill centre cases, which need a sliced sprite with a frame to show in the mesh.
         image.sprite = MakeSprite({64, 64}, Vector4(8));
         image.type = Image::Type::Sliced;
       }},
      {"pixels per unit multiplier", [&] { image.pixelsPerUnitMultiplier = 2.0f; }},
      {"canvas reference pixels per unit", [&] { canvas.referencePixelsPerUnit = 50.0f; }},
      {"fill centre", [&] { image.fillCenter = false; }},
      {"type tiled", [&] {
         image.sprite = MakeSprite({16, 16});
         image.type = Image::Type::Tiled;
       }},
      {"type filled", [&] {
         // Type and amount change together here; the cases after it then vary the amount, method
         // and origin of a fill that is already partial.
         image.type = Image::Type::Filled;
         image.fillAmount = 0.5f;
       }},
      {"fill amount", [&] { image.fillAmount = 0.25f; }},
      {"fill method", [&] { image.fillMethod = Image::FillMethod::Horizontal; }},
      {"fill origin", [&] { image.fillOrigin = 1; }},
      {"fill clockwise", [&] {
         // The direction belongs to a radial sweep, so the horizontal method left by the earlier
         // cases is replaced as well.
         image.fillMethod = Image::FillMethod::Radial360;
         image.fillClockwise = false;
       }},
      {"preserve aspect", [&] {
         // The sprite is still the 16 x 16 one from the tiled case, so in the 200 x 120 rectangle
         // the image shrinks to a 120 x 120 square. From here on the rectangle cases show in the
         // mesh through both position and size.
         image.type = Image::Type::Simple;
         image.preserveAspect = true;
       }},
      {"pivot", [&] { image.GetRectTransform().SetPivot({0.0f, 1.0f}); }},
      {"own size", [&] { image.GetRectTransform().SetSizeDelta({-20.0f, 10.0f}); }},
      {"anchors", [&] { image.GetRectTransform().SetAnchorMin({0.25f, 0.25f}); }},
      {"parent's size", [&] { parent.GetRectTransform().SetSizeDelta({300.0f, 90.0f}); }},
      {"new parent", [&] {
         // The image keeps its anchors and size offsets under the new parent, because the last
         // argument to SetParent is false, so the parent's 50 x 400 shape changes its rectangle.
         auto& other = MakeElement(canvas, "Other", {0, 0}, {50, 400});
         image.Transform().SetParent(&other.Transform(), false);
       }},
  };
  for (const auto& change : changes) ExpectChangeSeen(image, change.what, change.apply);
}

TEST_F(GraphicMeshTest, ARawImageSeesItsRegionColourAndRectangle) {
  auto& raw = MakeStretched<RawImage>();
  ExpectChangeSeen(raw, "region", [&] { raw.uvRect = {0.5f, 0.0f, 0.5f, 1.0f}; });
  ExpectChangeSeen(raw, "colour", [&] { raw.color = Color::Green(); });
  ExpectChangeSeen(raw, "parent's size", [&] { parent.GetRectTransform().SetSizeDelta({80.0f, 80.0f}); });
}

// As with the image, each change builds on the one before. The font size, alignment and line
// spacing are written in place through Settings(), so no setter of the label is called for them.
TEST_F(GraphicMeshTest, ATextSeesItsTextSettingsColourRectangleScaleAndSprites) {
  auto& label = MakeStretched<Text>();
  label.Settings().fontSize = 20;
  label.SetText("Hello there");
  ExpectChangeSeen(label, "text", [&] { label.SetText("Goodbye"); });
  ExpectChangeSeen(label, "font size", [&] { label.Settings().fontSize = 30; });
  ExpectChangeSeen(label, "parent's size", [&] { parent.GetRectTransform().SetSizeDelta({400.0f, 300.0f}); });
  ExpectChangeSeen(label, "alignment", [&] { label.Settings().alignment = TextAnchor::MiddleCenter; });
  ExpectChangeSeen(label, "line spacing", [&] {
    // Spacing shows only between lines, so the text needs a second one.
    label.SetText("two\nlines");
    label.Settings().lineSpacing = 2.0f;
  });
  ExpectChangeSeen(label, "colour", [&] { label.color = Color::Blue(); });
  ExpectChangeSeen(label, "canvas scale", [&] { canvas.SetScaleFactor(2.0f); });

  auto asset = std::make_shared<TextSpriteAsset>();
  asset->sprites = {MakeSprite({16, 16})};
  // The tag is put in before the check starts, so the mesh kept first is that of the tag with no
  // asset, and the difference comes from the asset alone.
  label.SetText("a<sprite=0>b");
  ExpectChangeSeen(label, "sprite asset", [&] { label.spriteAsset = asset; });
  auto other = std::make_shared<TextSpriteAsset>();
  // A different width for sprite 0 makes the second asset's mesh differ from the first's, while
  // the text stays the same.
  other->sprites = {MakeSprite({32, 16})};
  ExpectChangeSeen(label, "another sprite asset", [&] { label.spriteAsset = other; });
}

// Pushed data stands in for the image's own mesh without ending the tracking of changes. The
// colour is changed while the pushed quad is shown; after the clear, the mesh kept from before the
// push would still have the old colour.
TEST_F(GraphicMeshTest, PushedVertexDataIsDrawnUntilClearedThenTheOwnMeshAgain) {
  auto& image = MakeStretched<Image>();
  const UiMesh own = image.CurrentMesh();
  UiMesh pushed;
  pushed.AddQuad(Rect{0, 0, 5, 5}, Rect{0, 0, 1, 1}, Color::Red());
  image.SetVertexData(pushed);
  EXPECT_TRUE(SameMesh(image.CurrentMesh(), pushed));
  image.color = Color::Green();
  image.ClearVertexData();
  EXPECT_TRUE(SameMesh(image.CurrentMesh(), image.BuildMesh()));
  EXPECT_FALSE(SameMesh(image.CurrentMesh(), own)) << "a change made while pushed data was shown is seen";
}

// The frame the batcher builds follows a change of a kept mesh, and a copy of a graphic draws its
// own mesh, not the one its original kept.
TEST_F(GraphicMeshTest, TheCanvasDrawFollowsAChangeAndACopyDrawsItsOwnMesh) {
  // Starts as a simple image with one quad and turns into a sliced one, so the vertex count alone
  // tells whether the batcher used the new mesh.
  auto& image = MakeStretched<Image>();
  Canvas* roots[] = {&canvas};
  // Steps a frame before building, so the draws reflect the current state. With no draws it
  // returns 0, as front() must not be called on an empty list.
  auto vertexCount = [&] {
    Frames(1);
    const auto draws = CanvasBatcher::Build(roots, {});
    return draws.empty() ? std::size_t{0} : draws.front().vertices.size();
  };
  const std::size_t simple = vertexCount();
  image.sprite = MakeSprite({64, 64}, Vector4(8));
  image.type = Image::Type::Sliced;
  EXPECT_GT(vertexCount(), simple) << "nine slices instead of one quad";

  // The copy takes over the sliced type and sprite at a moment when the original has a mesh kept.
  // Were that mesh shared, the copy would go on drawing nine slices after its type is set to
  // simple.
  auto& copied = Instantiate(image, &parent.Transform());
  copied.type = Image::Type::Simple;
  EXPECT_TRUE(SameMesh(copied.CurrentMesh(), copied.BuildMesh()));
  EXPECT_FALSE(SameMesh(copied.CurrentMesh(), image.CurrentMesh()));
}

}  // namespace
}  // namespace Engine::Testing
