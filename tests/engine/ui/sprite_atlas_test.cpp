/*
 * Checks loading of sprites from a JSON description that names one texture, and of a whole image
 * as a single sprite. Each test first writes its files through the resource fixture and then loads
 * them by a path without extension. A bad sprite entry costs only that entry, while an unusable
 * description or texture gives a null result.
 */
#include <gtest/gtest.h>

#include "engine/ui/sprite_atlas.h"
#include "tests/engine/resources/resource_fixture.h"

namespace Engine::Testing {
namespace {

// An 8 x 4 RGBA image; pixel (x, y) counted from the top has red 30x, green 60y, blue 200.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb3, 0xcd, 0x7e, 0xf0, 0x00, 0x00, 0x00,
    0x3f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x15, 0xca, 0x31, 0x01, 0xc0, 0x30, 0x08, 0x00, 0x30, 0x94, 0x4c,
    0x09, 0x4a, 0x50, 0x82, 0x92, 0x2a, 0x41, 0xc4, 0x6e, 0x0c, 0x6d, 0xe9, 0x91, 0x2f, 0x11, 0xf1, 0x7e, 0x0f,
    0x49, 0xd1, 0x1c, 0x86, 0x25, 0x22, 0x05, 0x92, 0xa2, 0x39, 0x0c, 0x9b, 0x37, 0xb4, 0x40, 0x52, 0x34, 0x87,
    0x61, 0xfb, 0x86, 0x11, 0x48, 0x8a, 0xe6, 0x30, 0x2c, 0x3f, 0x4d, 0x01, 0x51, 0x41, 0x73, 0x91, 0x99, 0xa3,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class SpriteAtlasTest : public ResourceFixture {
 protected:
  // The length is passed explicitly because the image contains zero bytes; read as a C string it
  // would end after its first eight bytes.
  void WritePng(const std::string& relative) { Write(relative, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng)); }
  bool LoggedError(const std::string& part) {
    for (const auto& entry : Logs()) {
      if (entry.kind == LogKind::Error && entry.message.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(SpriteAtlasTest, LoadsNamedSpritesFromOneTexture) {
  WritePng("UI/icons_texture.png");
  Write("UI/icons.json", R"({"texture": "UI/icons_texture", "pixelsPerUnit": 200, "sprites": [
      {"name": "left", "rect": [0, 0, 4, 4], "border": [1, 1, 1, 1]},
      {"name": "right", "rect": [4, 0, 4, 2], "pivot": [0, 1]}]})");
  auto atlas = SpriteAtlas::Load("UI/icons");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->SpriteCount(), 2);
  auto right = atlas->GetSprite("right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->texture, atlas->Texture()) << "every sprite shares the one texture";
  EXPECT_EQ(right->pivot, Vector2(0, 1));
  EXPECT_FLOAT_EQ(right->pixelsPerUnit, 200);
  // Texture coordinates are fractions of the 8 x 4 image: 4 / 8 for the left edge and the width, 2
  // / 4 for the height.
  const Rect uv = right->UvRect();
  EXPECT_FLOAT_EQ(uv.x, 0.5f);
  EXPECT_FLOAT_EQ(uv.width, 0.5f);
  EXPECT_FLOAT_EQ(uv.height, 0.5f);
  EXPECT_TRUE(atlas->GetSprite("left")->HasBorder());
  EXPECT_EQ(atlas->GetSprite("missing"), nullptr);

  const auto& texture = *atlas->Texture();
  ASSERT_EQ(texture.width, 8);
  ASSERT_EQ(texture.height, 4);
  // Index 1 is the green of the first stored pixel. The bottom row is y = 3 counted from the top,
  // so it holds 60 * 3 = 180.
  EXPECT_EQ(texture.pixels[1], 180) << "rows are stored bottom first";
  // Four bytes per pixel make this the red of the row's last pixel, 30 * 7.
  EXPECT_EQ(texture.pixels[4 * 7], 210);
}

TEST_F(SpriteAtlasTest, BadEntriesAreSkippedAndLogged) {
  WritePng("UI/sheet_texture.png");
  // In order: a rectangle reaching 6 + 4 = 10 in an image 8 wide, a rectangle of three numbers, an
  // entry without a name, and a pivot that is text instead of two numbers. The last entry shows
  // that loading goes on after bad ones.
  Write("UI/sheet.json", R"({"texture": "UI/sheet_texture", "sprites": [
      {"name": "outside", "rect": [6, 0, 4, 4]},
      {"name": "short", "rect": [0, 0, 4]},
      {"rect": [0, 0, 1, 1]},
      {"name": "good", "rect": [0, 0, 2, 2], "pivot": "centre"},
      {"name": "fine", "rect": [0, 0, 2, 2]}]})");
  auto atlas = SpriteAtlas::Load("UI/sheet");
  ASSERT_NE(atlas, nullptr);
  ASSERT_EQ(atlas->SpriteCount(), 1);
  EXPECT_EQ(atlas->Sprites()[0]->name, "fine");
  EXPECT_TRUE(LoggedError("skipped sprite entry"));
}

TEST_F(SpriteAtlasTest, MissingOrBrokenFilesGiveNoAtlas) {
  struct Case {
    const char* name;
    std::string description;
    bool writeTexture;
    std::string textureBytes;
  };
  const Case cases[] = {
      {"no texture named", R"({"sprites": []})", true, ""},
      {"texture missing", R"({"texture": "UI/gone", "sprites": []})", false, ""},
      {"texture is not an image", R"({"texture": "UI/bad_texture", "sprites": []})", true, "not a png"},
      {"description is not JSON", "{sprites", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("UI/bad.json", c.description);
    // Empty textureBytes stand for a file holding just "x". The second case names a different
    // texture, so the file left by the first cannot satisfy it.
    if (c.writeTexture) Write("UI/bad_texture.png", c.textureBytes.empty() ? "x" : c.textureBytes);
    EXPECT_EQ(SpriteAtlas::Load("UI/bad"), nullptr);
  }
}

TEST_F(SpriteAtlasTest, WholeImageAsOneSprite) {
  WritePng("UI/logo.png");
  auto sprite = Sprite::Load("UI/logo");
  ASSERT_NE(sprite, nullptr);
  // The name is the last part of the path, and the rectangle covers the full image.
  EXPECT_EQ(sprite->name, "logo");
  EXPECT_EQ(sprite->rect, (Rect{0, 0, 8, 4}));
  EXPECT_EQ(Sprite::Load("UI/none"), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
