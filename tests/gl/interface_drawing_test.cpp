/*
 * Draws small interface scenes into a real window and checks the pixels read back. The fixture
 * opens a 240 x 160 window with an overlay canvas on which one unit is one pixel and the origin is
 * the middle. Cases place elements by centre and size with MakeElement, draw a frame with
 * StepAndCapture, and turn the same centre and size into window pixels with OnScreen, so exact
 * pixel counts can be expected. A captured frame is a snapshot: a change to the scene has to come
 * before the StepAndCapture call that looks for it.
 */
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/worker_pool.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/sprite.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

// With its channels at 0.1 it fails Bright, and it differs from black and from the pure colours by
// more than Near's default tolerance of 0.06.
constexpr Color kBackground{0.1f, 0.1f, 0.1f, 1.0f};

// A texture painted pixel by pixel (x right, y up).
std::shared_ptr<const TextureImage> Painted(int width, int height, const std::function<Color(int, int)>& paint) {
  // Pixels are appended row by row from y = 0, four bytes each, which is the bottom-first order
  // Frame::At indexes. Swapping the loops would transpose the picture.
  auto image = std::make_shared<TextureImage>();
  image->name = "painted";
  image->width = width;
  image->height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Color c = paint(x, y);
      // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 128 where plain
      // truncation gives 127. Nothing clamps, so the painter has to return channels from 0 to 1.
      for (float channel : {c.r, c.g, c.b, c.a}) image->pixels.push_back(static_cast<std::uint8_t>(channel * 255.0f + 0.5f));
    }
  }
  return image;
}

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<const TextureImage> texture, Vector4 border = Vector4(0.0f)) {
  auto sprite = std::make_shared<Sprite>();
  // The size is read here, before the next line moves the pointer away and leaves `texture` null.
  sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  sprite->texture = std::move(texture);
  sprite->border = border;
  return sprite;
}

// Starts each case with an overlay canvas already covered by a background image, so that a pixel
// no other element covers comes out as kBackground.
class InterfaceDrawingTest : public GlTest {
 protected:
  // Even sides put the canvas origin on a pixel boundary, at (120, 80), so elements with whole
  // centres and even sizes have their edges on pixel boundaries too.
  Window::Settings WindowSettings() const override { return {"interface drawing", 240, 160, false}; }

  void SetUp() override {
    GlTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone. Without this
    // check the scene would still be built for a case that has no window.
    if (IsSkipped() || HasFatalFailure()) return;
    canvas_ = &MakeOverlay();
    // The background is the canvas's first child; the elements that cases add later are drawn over
    // it.
    background_ = &MakeElement<Image>(*canvas_, "Background", {0, 0}, {240, 160});
    background_->color = kBackground;
  }

  // All three channels have to pass one half, so white letters count while pure red, green or blue
  // and the dark background do not.
  bool Bright(Color c) const { return c.r > 0.5f && c.g > 0.5f && c.b > 0.5f; }

  // Neither pointer owns anything: the scene holds the components. Both stay null when SetUp
  // returns early.
  Canvas* canvas_ = nullptr;
  Image* background_ = nullptr;
};

TEST_F(InterfaceDrawingTest, AnImageCoversItsRectangleInItsColour) {
  // Centre -50 and width 40 cover window columns 50 to 90, and height 30 covers rows 65 to 95: the
  // rectangle OnScreen gives for the same numbers.
  MakeElement<Image>(*canvas_, "Blue", {-50, 0}, {40, 30}).color = Color::Blue();
  MakeElement<Image>(*canvas_, "Red", {50, 20}, {20, 20}).color = Color::Red();
  const Frame frame = StepAndCapture();
  // A failed capture yields a frame with no image, and Frame::At would then dereference null, so
  // the case has to stop here.
  ASSERT_TRUE(frame.image);
  EXPECT_EQ(frame.CountNear(OnScreen({-50, 0}, {40, 30}), Color::Blue()), 40 * 30);
  EXPECT_EQ(frame.CountNear(OnScreen({50, 20}, {20, 20}), Color::Red()), 20 * 20);
  // The count inside the rectangle would also pass for an image that spilled over its edges; an
  // equal count over the whole window rules that out.
  EXPECT_EQ(frame.CountNear(frame.Whole(), Color::Blue()), 40 * 30) << "nothing blue outside the image";
  EXPECT_TRUE(Frame::Near(frame.At(5, 5), kBackground));
}

TEST_F(InterfaceDrawingTest, ASlicedImageKeepsItsBordersAndAFilledOneCoversItsPart) {
  // 24 x 24 pixels: a red frame 4 pixels wide round a green middle.
  auto framed = SpriteOf(Painted(24, 24, [](int x, int y) {
    const bool border = x < 4 || y < 4 || x >= 20 || y >= 20;
    return border ? Color::Red() : Color::Green();
  }), {4, 4, 4, 4});
  auto& sliced = MakeElement<Image>(*canvas_, "Sliced", {-60, 0}, {100, 80});
  sliced.sprite = framed;
  sliced.type = Image::Type::Sliced;
  auto& filled = MakeElement<Image>(*canvas_, "Filled", {60, 0}, {80, 80});
  filled.type = Image::Type::Filled;
  filled.fillMethod = Image::FillMethod::Horizontal;
  filled.fillAmount = 0.25f;
  filled.color = Color::Blue();

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // The lower left corner is at (10, 40). The probe (1, 40) therefore reads pixel (11, 80) in the
  // left border, and (98, 40) reads column 108, inside the right border's columns 106 to 109.
  const Rect outer = OnScreen({-60, 0}, {100, 80});
  // The frame stays 4 pixels wide however far the image is stretched; the middle fills the rest
  // (blended with the frame over the last stretched texel, as filtering does).
  for (const auto& edge : {Vector2(1, 40), Vector2(98, 40), Vector2(50, 1), Vector2(50, 78)}) {
    EXPECT_TRUE(Frame::Near(frame.At(static_cast<int>(outer.x + edge.x), static_cast<int>(outer.y + edge.y)), Color::Red(), 0.1f));
  }
  // Taking 20 off both sides leaves a margin of 10 pixels all round: 4 for the border and 6 for
  // the blend beside it. The 16 middle texels stretch over 92 columns, so one is nearly 6 pixels
  // wide.
  EXPECT_EQ(frame.CountNear(OnScreen({-60, 0}, {100 - 20, 80 - 20}), Color::Green(), 0.1f), 80 * 60);
  EXPECT_EQ(frame.Count(OnScreen({-60, 0}, {100, 80}), [](Color c) { return Frame::Near(c, kBackground); }), 0);

  // A quarter from the left: 20 of the 80 columns.
  EXPECT_EQ(frame.CountNear(OnScreen({60, 0}, {80, 80}), Color::Blue()), 20 * 80);
  // This strip covers columns 140 to 160, the left quarter of the image's 140 to 220. The same
  // count here as over the whole image shows that the fill starts from the left.
  EXPECT_EQ(frame.CountNear(OnScreen({30, 0}, {20, 80}), Color::Blue()), 20 * 80);
}

TEST_F(InterfaceDrawingTest, AnAtlasSpriteShowsOnlyItsOwnRegionOfTheSheet) {
  // A 32 x 16 sheet: red on the left, green on the right; "right" is the green square.
  auto sheet = Painted(32, 16, [](int x, int) { return x < 16 ? Color::Red() : Color::Green(); });
  // The rectangles are in sheet pixels: "right" starts at x 16 and takes the 16 columns of the
  // green half.
  const auto atlas = SpriteAtlas::FromJson(
      nlohmann::json::parse(R"({"sprites": [{"name": "left", "rect": [0, 0, 16, 16]}, {"name": "right", "rect": [16, 0, 16, 16]}]})"),
      sheet, "sheet");
  auto& image = MakeElement<Image>(*canvas_, "Icon", {0, 0}, {64, 64});
  image.sprite = atlas->GetSprite("right");
  // Without a sprite the image would be a flat rectangle in its own colour, and the counts below
  // would say nothing about the atlas.
  ASSERT_TRUE(image.sprite);
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // Filtering may blend the sheet's neighbour into the outermost pixels; everything inside is green.
  EXPECT_EQ(frame.CountNear(OnScreen({0, 0}, {60, 60}), Color::Green(), 0.1f), 60 * 60);
  // A pixel mixed from the two halves passes this test only when more than 70 percent of it is
  // red, so slight filtering at the seam is allowed.
  EXPECT_EQ(frame.Count(frame.Whole(), [](Color c) { return c.r > 0.6f && c.g < 0.3f; }), 0) << "no red from the left sprite";
}

TEST_F(InterfaceDrawingTest, ATiledImageRepeatsItsSpriteAtItsOwnSize) {
  // 10 x 10 pixels: the left half white, the right half black.
  auto halves = SpriteOf(Painted(10, 10, [](int x, int) { return x < 5 ? Color::White() : Color::Black(); }));
  auto& tiled = MakeElement<Image>(*canvas_, "Tiled", {0, 0}, {60, 20});
  tiled.sprite = halves;
  tiled.type = Image::Type::Tiled;
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const Rect area = OnScreen({0, 0}, {60, 20});
  // Six tiles across: each starts white and ends black.
  for (int tile = 0; tile < 6; ++tile) {
    // The area starts at column 90, so tile 3 starts at 120. The probes at 2 and 7 pixels in, here
    // 122 and 127, sit inside the white and black halves, away from the change at 5.
    const int x = static_cast<int>(area.x) + tile * 10;
    EXPECT_TRUE(Frame::Near(frame.At(x + 2, static_cast<int>(area.y) + 10), Color::White(), 0.1f)) << tile;
    EXPECT_TRUE(Frame::Near(frame.At(x + 7, static_cast<int>(area.y) + 10), Color::Black(), 0.1f)) << tile;
  }
}

TEST_F(InterfaceDrawingTest, TextPixelsLieInsideTheLabelInTheirRichTextColours) {
  auto& label = MakeElement<Text>(*canvas_, "Label", {0, 20}, {200, 40});
  label.SetText("Hello <color=#FF0000>RED</color>");
  label.Settings().fontSize = 28;
  label.Settings().alignment = TextAnchor::MiddleCenter;
  label.color = Color::White();
  // An inline sprite: a solid green square.
  auto asset = std::make_shared<TextSpriteAsset>();
  // The tag <sprite=0> in the text refers to this entry by its index.
  asset->sprites.push_back(SpriteOf(Painted(8, 8, [](int, int) { return Color::Green(); })));
  auto& icons = MakeElement<Text>(*canvas_, "Icons", {0, -40}, {200, 40});
  icons.SetText("a<sprite=0>b");
  icons.Settings().fontSize = 28;
  icons.Settings().alignment = TextAnchor::MiddleCenter;
  icons.color = Color::White();
  icons.spriteAsset = asset;

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  const Rect inside = OnScreen({0, 20}, {200, 40});
  const int white = frame.Count(inside, [&](Color c) { return Bright(c); });
  const int red = frame.Count(inside, [](Color c) { return c.r > 0.6f && c.g < 0.3f && c.b < 0.3f; });
  // These are lower bounds because the number of lit pixels depends on the font's shapes and its
  // smoothed edges.
  EXPECT_GT(white, 80) << "the white letters";
  EXPECT_GT(red, 60) << "the red letters";
  const int everywhere = frame.Count(frame.Whole(), [&](Color c) { return Bright(c) || c.r > 0.6f; });
  // The two labels cover rows 80 to 120 and 20 to 60. They do not overlap, so no pixel is counted
  // twice and the sum can be compared with the count over the whole window.
  const int bothLabels = frame.Count(inside, [&](Color c) { return Bright(c) || c.r > 0.6f; }) +
                         frame.Count(OnScreen({0, -40}, {200, 40}), [&](Color c) { return Bright(c) || c.r > 0.6f; });
  EXPECT_EQ(everywhere, bothLabels) << "no text pixel outside the labels";
  EXPECT_GT(frame.CountNear(OnScreen({0, -40}, {200, 40}), Color::Green(), 0.15f), 100) << "the inline sprite";
}

TEST_F(InterfaceDrawingTest, RichTextSizesDrawTallerLetters) {
  auto& label = MakeElement<Text>(*canvas_, "Sizes", {0, 0}, {200, 100});
  label.SetText("<size=14>H</size>            <size=48>H</size>");  // far apart: one letter a half
  label.Settings().alignment = TextAnchor::MiddleCenter;
  label.color = Color::White();
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // The height of the lit rows in one half of the screen.
  const auto height = [&](int x0, int x1) {
    // With no lit pixel these starting values give -1 - 160 + 1 = -160, so a missing letter fails
    // the lower bound on the small height instead of passing as a size.
    int low = frame.Height(), high = -1;
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = x0; x < x1; ++x) {
        if (!Bright(frame.At(x, y))) continue;
        low = std::min(low, y);
        high = std::max(high, y);
      }
    }
    return high - low + 1;
  };
  // The line is centred as a whole and the large letter is the wider one, which puts the gap
  // between them left of the middle. Hence the split at column 116 rather than 120.
  const int small = height(0, 120 - 4), large = height(120 - 4, 240);
  EXPECT_GT(small, 6);
  // The sizes differ by 48 / 14, about 3.4 times; asking for more than double leaves room for
  // rounding to whole rows.
  EXPECT_GT(large, small * 2) << "the large letter is far taller";
}

TEST_F(InterfaceDrawingTest, AMaskCutsItsChildrenAtItsShapeAndARectMaskAtItsRectangle) {
  // A mask whose sprite covers only its left half (one texel to the pixel, so the edge is sharp);
  // the mask's own picture is not shown.
  auto& mask = MakeElement<Image>(*canvas_, "Mask", {-60, 0}, {60, 60});
  // The clear right half is what gives the mask its shape: the opaque part covers window columns
  // 30 to 60 of the mask's 30 to 90.
  mask.sprite = SpriteOf(Painted(60, 60, [](int x, int) { return x < 30 ? Color::White() : Color::Clear(); }));
  mask.GameObject().AddComponent<Mask>().showMaskGraphic = false;
  // The child is larger than the mask on all sides, so each edge of the red that remains was cut
  // by the mask.
  MakeElement<Image>(mask, "Masked", {0, 0}, {100, 100}).color = Color::Red();

  auto& viewport = MakeElement<Image>(*canvas_, "Viewport", {60, 0}, {60, 60});
  viewport.color = Color::Blue();
  viewport.GameObject().AddComponent<RectMask2D>();
  // The centre is relative to the viewport, so the bar lies around canvas x 60 + 20 = 80.
  MakeElement<Image>(viewport, "Clipped", {20, 0}, {60, 20}).color = Color::Green();

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  EXPECT_EQ(frame.CountNear(OnScreen({-75, 0}, {30, 60}), Color::Red()), 30 * 60) << "inside the sprite's shape";
  EXPECT_EQ(frame.CountNear(OnScreen({-60, 0}, {100, 100}), Color::Red()), 30 * 60) << "cut everywhere else";
  EXPECT_EQ(frame.CountNear(OnScreen({-45, 0}, {30, 60}), kBackground), 30 * 60) << "the mask's own picture is hidden";

  // The green bar reaches from x 50 to 110 but the viewport ends at 90.
  EXPECT_EQ(frame.CountNear(frame.Whole(), Color::Green()), 40 * 20);
  EXPECT_EQ(frame.CountNear(OnScreen({70, 0}, {40, 20}), Color::Green()), 40 * 20);
}

TEST_F(InterfaceDrawingTest, CanvasGroupAlphaBlendsTheBranchOverWhatIsBehind) {
  auto& holder = MakeElement<Image>(*canvas_, "Holder", {0, 0}, {80, 60});
  holder.color = Color::White();
  holder.GameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  MakeElement<Image>(holder, "Inner", {0, 0}, {20, 20}).color = Color::Red();
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // Each image is blended on its own, parent first. The white over 0.1 gives 0.55, and the red
  // over that gives (0.775, 0.275, 0.275). Flattening the branch before blending would give (0.55,
  // 0.05, 0.05) instead, well outside the 0.03 tolerance.
  const Color half = Color::Lerp(kBackground, Color::White(), 0.5f);
  const Color halfRed = Color::Lerp(half, Color::Red(), 0.5f);
  EXPECT_TRUE(Frame::Near(frame.At(120 - 30, 80), half, 0.03f));
  EXPECT_TRUE(Frame::Near(frame.At(120, 80), halfRed, 0.03f));
}

TEST_F(InterfaceDrawingTest, CanvasesDrawInSortingOrderAndNestedOnesMayOverrideIt) {
  // Made first but sorted later: drawn over the canvas made after it.
  auto& top = MakeOverlay("Top", 5);
  MakeElement<Image>(top, "TopImage", {0, 0}, {40, 40}).color = Color::Red();
  auto& below = MakeOverlay("Below", 1);
  MakeElement<Image>(below, "BelowImage", {0, 0}, {60, 60}).color = Color::Blue();
  // A nested canvas that sorts above both although its parent sorts below them.
  auto& nested = MakeElement<Image>(*canvas_, "NestedHolder", {60, 0}, {10, 10});
  auto& inner = nested.GameObject().AddComponent<Canvas>();
  inner.overrideSorting = true;
  inner.sortingOrder = 10;
  // Placed from the holder's centre at x 60, the green covers canvas x 25 to 55 and y -15 to 15.
  // It overlaps the blue, which ends at 30, by 5 columns of 30 rows, and misses the red, which
  // ends at 20.
  MakeElement<Image>(inner, "NestedImage", {-20, 0}, {30, 30}).color = Color::Green();
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  EXPECT_EQ(frame.CountNear(OnScreen({0, 0}, {40, 40}), Color::Red()), 40 * 40);
  EXPECT_EQ(frame.CountNear(OnScreen({0, 0}, {60, 60}), Color::Blue()), 60 * 60 - 40 * 40 - 5 * 30)
      << "blue round the red, but for the five columns under the green's left edge";
  EXPECT_EQ(frame.CountNear(frame.Whole(), Color::Green()), 30 * 30);
}

TEST_F(InterfaceDrawingTest, ARawImageShowsWhatACameraDrewIntoItsRenderTexture) {
  auto target = std::make_shared<RenderTexture>(64, 64);
  auto& camera = SceneObject::Create("Preview").AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color(1.0f, 0.5f, 0.0f, 1.0f);
  camera.targetTexture = target;
  camera.Transform().SetPosition({0, 0, -3});
  auto& box = SceneObject::Create("Box");
  box.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox({0.5f, 0.5f, 0.5f}));
  // An unlit material shows its main colour whatever the lighting, so the pixel can be compared
  // with that colour directly.
  auto unlit = std::make_shared<Material>("Unlit/Color");
  unlit->SetMainColor(Color(0.0f, 1.0f, 1.0f));
  box.AddComponent<MeshRenderer>().SetSharedMaterial(unlit);

  // The element has the texture's own size, so one texel falls on one window pixel.
  auto& shown = MakeElement<RawImage>(*canvas_, "Shown", {0, 0}, {64, 64});
  shown.renderTexture = target;
  StepAndCapture();  // the texture is filled by the frame that also shows it: look at the second
  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  EXPECT_TRUE(Frame::Near(frame.At(120, 80), Color(0.0f, 1.0f, 1.0f)));
  // The image starts at (88, 48), so this probe at (92, 52) is 4 pixels inside its lower left
  // corner, where the camera's clear colour shows beside the box.
  EXPECT_TRUE(Frame::Near(frame.At(120 - 28, 80 - 28), Color(1.0f, 0.5f, 0.0f)));
  EXPECT_TRUE(Frame::Near(frame.At(5, 5), kBackground)) << "the camera draws into its texture, not the screen";
}

TEST_F(InterfaceDrawingTest, ARawImageShowsTheVideoPicturesDecodedIntoItsTexture) {
  auto& player = SceneObject::Create("Square").AddComponent<VideoPlayer>();
  player.playOnAwake = false;
  player.targetTexture = std::make_shared<RenderTexture>(64, 64);
  // Four flat pictures a second: red, green, blue, white.
  player.SetUrl((std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine/video/data/colours.mp4").string());
  player.Play();
  auto& square = MakeElement<RawImage>(*canvas_, "Square", {0, 0}, {64, 64});
  square.renderTexture = player.targetTexture;
  // Waiting also keeps the case independent of the machine's speed: the first frame does not race
  // the worker that prepares the video.
  WorkerPool::Shared().WaitIdle();  // prepared: the answer waits for the next frame

  // Each picture lasts 0.25 s. The steps bring playback to 0.1 s, within the red picture, and then
  // to 0.4 s, within the green one that runs from 0.25 to 0.5.
  const Frame first = StepAndCapture(0.1);
  ASSERT_TRUE(first.image);
  ASSERT_TRUE(player.IsPlaying());
  EXPECT_TRUE(Frame::Near(first.At(120, 80), Color::Red(), 0.1f)) << "the first picture, 0.1 s in";
  const Frame later = StepAndCapture(0.3);
  EXPECT_TRUE(Frame::Near(later.At(120, 80), Color::Green(), 0.1f)) << "the second picture, 0.4 s in";
  EXPECT_TRUE(Frame::Near(later.At(5, 5), kBackground));
}

TEST_F(InterfaceDrawingTest, AFocusedInputFieldShowsItsCaretAfterTheTextAndItsSelectionBehindIt) {
  auto& box = MakeElement<Image>(*canvas_, "Field", {0, 0}, {200, 40});
  box.color = Color::White();
  auto& field = box.GameObject().AddComponent<InputField>();
  auto& label = MakeElement<Text>(box, "Label", {0, 0}, {180, 30});
  label.Settings().fontSize = 20;
  label.Settings().alignment = TextAnchor::MiddleLeft;
  label.color = Color::Black();
  field.textComponent = &label;
  field.caretColor = Color::Red();
  field.caretWidth = 2.0f;
  field.SetText("ab");
  field.ActivateInputField();

  const Frame typing = StepAndCapture();
  ASSERT_TRUE(typing.image);
  const auto red = [](Color c) { return c.r > 0.8f && c.g < 0.3f && c.b < 0.3f; };
  // The last character's origin plus its advance is where a next letter would start. It is read
  // after the frame is drawn, from the characters laid out for it, and so follows whatever font is
  // in use.
  const float end = label.Characters().back().origin.x + label.Characters().back().advance;
  // The label's space is centred on the screen's middle, 120 x 80.
  EXPECT_GT(typing.Count({120 + end - 3, 60, 6, 40}, red), 20) << "the caret right after the text";
  EXPECT_EQ(typing.Count(typing.Whole(), red), typing.Count({120 + end - 3, 60, 6, 40}, red));

  field.SelectAll();
  const Frame selected = StepAndCapture();
  const float start = label.Characters().front().origin.x;
  // The probe is midway along the text and 8 pixels below the middle. Blending the selection over
  // white by its own alpha gives the expected colour.
  EXPECT_TRUE(Frame::Near(selected.At(static_cast<int>(120 + (start + end) / 2), 80 - 8),
                          Color::Lerp(Color::White(), field.selectionColor, field.selectionColor.a), 0.05f))
      << "the selection's colour over the white box, beside the letters";
  field.DeactivateInputField();
  // `selected` only lends its rectangle here; the pixels counted are those of the new frame.
  EXPECT_EQ(StepAndCapture().Count(selected.Whole(), red), 0) << "no caret without focus";
}

TEST_F(InterfaceDrawingTest, WorldCanvasesAndTextsStandInTheSceneAndCameraCanvasesOverIt) {
  auto& camera = SceneObject::Create("Camera").AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color::Black();
  camera.Transform().SetPosition({0, 0, -10});
  // The overlay background fills the window and would hide everything the camera draws.
  background_->GameObject().SetActive(false);

  auto& world = SceneObject::Create("World").AddComponent<Canvas>();
  world.renderMode = RenderMode::WorldSpace;
  auto& worldRect = EnsureRectTransform(world.GameObject());
  // The canvas is measured in world units here, not pixels: the panel spans x -3 to -1 once the
  // canvas is moved to -2.
  worldRect.SetSizeDelta({2, 2});
  world.Transform().SetPosition({-2, 0, 0});
  MakeElement<Image>(world, "Panel", {0, 0}, {2, 2}).color = Color::Red();

  auto& text = SceneObject::Create("Sign").AddComponent<TextMesh>();
  TextSettings settings;
  settings.fontSize = 40;
  settings.alignment = TextAnchor::MiddleCenter;
  settings.color = Color::White();
  text.SetSettings(settings);
  text.SetText("OK");
  text.SetCharacterSize(0.04f);
  text.Transform().SetPosition({2, 0, 0});

  auto& hud = SceneObject::Create("Hud").AddComponent<Canvas>();
  hud.renderMode = RenderMode::ScreenSpaceCamera;
  hud.worldCamera = CanvasCamera::From(camera);
  MakeElement<Image>(hud, "Corner", {-100, -60}, {20, 20}).color = Color::Green();

  const Frame frame = StepAndCapture();
  ASSERT_TRUE(frame.image);
  // Projecting through the camera finds the panel's pixel without writing the field of view or
  // window size into the test.
  const Vector3 panel = camera.WorldToScreenPoint({-2, 0, 0});
  EXPECT_TRUE(Frame::Near(frame.At(static_cast<int>(panel.x), static_cast<int>(panel.y)), Color::Red()));
  const Vector3 sign = camera.WorldToScreenPoint({2, 0, 0});
  EXPECT_GT(frame.Count({sign.x - 30, sign.y - 20, 60, 40}, [&](Color c) { return Bright(c); }), 20) << "the world text";
  // The exact count shows that a camera canvas keeps the overlay's scale of one unit to the pixel:
  // the square covers columns and rows 10 to 30.
  EXPECT_EQ(frame.CountNear(OnScreen({-100, -60}, {20, 20}), Color::Green()), 20 * 20) << "the camera's canvas";
}

}  // namespace
}  // namespace Engine::Testing
