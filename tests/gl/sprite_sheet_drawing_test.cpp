// The shipped sprite sheets drawn larger than their pixels, as the display and the screens draw
// them (the RPM dial's face is a 64-pixel circle shown some 250 pixels wide): an edge of a sprite
// that is clear in the sheet must stay clear on screen, whatever lies next to it in the sheet.
#include <array>
#include <memory>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/sprite_atlas.h"
#include "tests/gl/gl_test_support.h"

namespace Engine::Testing {
namespace {

constexpr Color kBackground{0.5f, 0.5f, 0.5f, 1.0f};
// Screen pixels per sprite pixel.
constexpr int kScale = 2;

struct SheetCase {
  const char* name;
  const char* path;
};

constexpr std::array<SheetCase, 2> kSheets{{{"Hud", "Hud/Sprites"}, {"Screens", "Screens/Sprites"}}};

class SpriteSheetDrawingTest : public GlTest, public ::testing::WithParamInterface<SheetCase> {
 protected:
  // Room for the largest sprite (the dial's 256-pixel ring) at twice its size.
  Window::Settings WindowSettings() const override { return {"sprite sheets", 560, 560, false}; }
};

// The alpha of a sheet pixel (texture rows bottom first); clear outside the texture.
int AlphaAt(const TextureImage& texture, int x, int y) {
  if (x < 0 || y < 0 || x >= texture.width || y >= texture.height) return 0;
  return texture.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(texture.width) +
                         static_cast<std::size_t>(x)) * 4 + 3];
}

TEST_P(SpriteSheetDrawingTest, EverySpriteDrawnLargeShowsNoneOfItsNeighboursAlongItsEdges) {
  const auto atlas = SpriteAtlas::Load(GetParam().path);
  ASSERT_NE(atlas, nullptr);
  ASSERT_NE(atlas->Texture(), nullptr);
  const TextureImage& sheet = *atlas->Texture();
  auto& canvas = MakeOverlay();
  MakeElement<Image>(canvas, "Background", {0, 0}, {560, 560}).color = kBackground;
  auto& image = MakeElement<Image>(canvas, "Sprite", {0, 0}, {0, 0});

  for (const auto& sprite : atlas->Sprites()) {
    const int x0 = static_cast<int>(sprite->rect.x), y0 = static_cast<int>(sprite->rect.y);
    const int w = static_cast<int>(sprite->rect.width), h = static_cast<int>(sprite->rect.height);
    const Vector2 size(static_cast<float>(w * kScale), static_cast<float>(h * kScale));
    image.sprite = sprite;
    EnsureRectTransform(image.GameObject()).SetSizeDelta(size);
    const Frame frame = StepAndCapture(0.02, sprite->name);
    ASSERT_TRUE(frame.image);
    const Rect quad = OnScreen({0, 0}, size);
    const int left = static_cast<int>(quad.x), bottom = static_cast<int>(quad.y);

    // The outermost ring of screen pixels inside the quad. Where the sprite's own edge pixel and
    // its neighbours along the edge are clear, the screen shows the background untouched.
    int shown = 0;
    const auto probe = [&](int screenX, int screenY, int edgeX, int edgeY, int alongX, int alongY) {
      for (int step = -1; step <= 1; ++step) {
        if (AlphaAt(sheet, edgeX + step * alongX, edgeY + step * alongY) != 0) return;
      }
      if (!Frame::Near(frame.At(screenX, screenY), kBackground, 0.02f)) ++shown;
    };
    for (int i = 0; i < w * kScale; ++i) {
      const int texel = x0 + i / kScale;
      probe(left + i, bottom, texel, y0, 1, 0);
      probe(left + i, bottom + h * kScale - 1, texel, y0 + h - 1, 1, 0);
    }
    for (int i = 0; i < h * kScale; ++i) {
      const int texel = y0 + i / kScale;
      probe(left, bottom + i, x0, texel, 0, 1);
      probe(left + w * kScale - 1, bottom + i, x0 + w - 1, texel, 0, 1);
    }
    EXPECT_EQ(shown, 0) << sprite->name << ": pixels of the next sprite drawn along its clear edges";
  }
}

INSTANTIATE_TEST_SUITE_P(Sheets, SpriteSheetDrawingTest, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::Testing
