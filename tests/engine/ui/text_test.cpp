/*
 * Checks the text element from its laid-out characters through its preferred size to the mesh it
 * builds, including sprites placed inline by tags. The tests set properties on one shared label
 * and query it directly, without stepping a frame, so each query has to reflect the current text,
 * rectangle and sprite asset. Mesh checks count four vertices for each drawn character or sprite.
 */
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace Engine::Testing {
namespace {

class TextTest : public UiTest {
 protected:
  TextTest() : canvas(MakeCanvas()), label(MakeElement<Text>(canvas, "Label", {0, 0}, {300, 100})) {
    label.Settings().fontSize = 20;
  }
  // Must stay declared before the label: members are initialised in this order, and the label is
  // created under the canvas.
  Canvas& canvas;
  Text& label;
};

TEST_F(TextTest, ExposesTheLaidOutCharactersInTheGraphicColour) {
  label.SetText("Hi you");
  label.color = Color::Red();
  const auto characters = label.Characters();
  // The space counts as a character here although it adds no vertices to the mesh below.
  ASSERT_EQ(characters.size(), 6u);
  EXPECT_EQ(characters[0].codePoint, U'H');
  EXPECT_EQ(characters[0].colors[0], Color::Red());
  EXPECT_LT(characters[0].quad.x, characters[1].quad.x);
  const auto mesh = label.BuildMesh();
  EXPECT_EQ(mesh.vertices.size(), 5u * 4u) << "the space draws nothing";

  label.SetText("<color=#00FF00>G</color>o");
  // The tags take up no character, so index 0 is the G, and the tag's colour wins over the label's
  // red.
  EXPECT_EQ(label.Characters()[0].colors[2], Color::Green()) << "the layout follows a changed text";
}

TEST_F(TextTest, PreferredSizeFollowsTheText) {
  label.SetText("short");
  const float shortWidth = label.PreferredWidth();
  label.SetText("a much longer line");
  EXPECT_GT(label.PreferredWidth(), shortWidth * 2);
  const float oneLine = label.PreferredHeight();
  EXPECT_GT(oneLine, 10);

  // The rectangle gets 40% of the width the line needs, which forces a wrap.
  label.GetRectTransform().SetSizeDelta({label.PreferredWidth() / 2.5f, 100});
  EXPECT_GT(label.PreferredHeight(), oneLine * 1.5f) << "a narrower rectangle wraps to more lines";
}

TEST_F(TextTest, FitterSizesTheLabelToItsText) {
  auto& fitter = label.GameObject().AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  label.SetText("fits");
  // Runs the fitter at once; otherwise the rectangle would still have the fixture's width of 300.
  LayoutRebuilder::ForceRebuildLayoutImmediate(label.GetRectTransform());
  EXPECT_FLOAT_EQ(label.GetRectTransform().Rect().width, label.PreferredWidth());
  for (const auto& character : label.Characters()) {
    EXPECT_LE(character.quad.XMax(), label.GetRectTransform().Rect().XMax() + 0.5f);
  }
}

TEST_F(TextTest, InlineSpritesDrawFromTheSpriteAsset) {
  auto texture = std::make_shared<TextureImage>();
  texture->width = 64;
  texture->height = 64;
  auto asset = std::make_shared<TextSpriteAsset>();
  for (int i = 0; i < 2; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {32.0f * i, 0, 32, 32};
    asset->sprites.push_back(sprite);
  }
  label.SetText("a<sprite=1>b<sprite=7>");
  // The baseline is taken from the same text, so the difference of four vertices is exactly one
  // sprite's quad.
  const auto withoutAsset = label.BuildMesh().vertices.size();
  label.spriteAsset = asset;
  const auto mesh = label.BuildMesh();
  EXPECT_EQ(mesh.vertices.size(), withoutAsset + 4) << "sprite 1 exists, sprite 7 does not";
  bool found = false;
  // Sprite 1 covers x from 32 to 64 and y from 0 to 32 of a 64 x 64 texture, so one corner lies at
  // (64 / 64, 32 / 64).
  for (const auto& vertex : mesh.vertices) found = found || vertex.uv == Vector2(1.0f, 0.5f);
  EXPECT_TRUE(found) << "the sprite's corner in the texture";
}

TEST_F(TextTest, InlineSpritesTakeTheirAssetsTintAndTheTextsAlphaButNotItsColour) {
  auto texture = std::make_shared<TextureImage>();
  texture->width = 64;
  texture->height = 32;
  auto asset = std::make_shared<TextSpriteAsset>();
  for (int i = 0; i < 2; ++i) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture;
    sprite->rect = {32.0f * i, 0, 32, 32};
    asset->sprites.push_back(sprite);
  }
  const Color gold{0.99f, 0.76f, 0.16f, 1.0f};
  asset->tints = {gold};  // none for sprite 1: it keeps its own colours
  label.spriteAsset = asset;
  label.color = Color(1.0f, 0.0f, 0.0f, 0.5f);
  label.SetText("a<sprite=0><sprite=1>");
  const auto mesh = label.BuildMesh();
  ASSERT_EQ(mesh.vertices.size(), 3u * 4u);
  // Quads follow the order of the text, four vertices each, so quad 2 is vertices 8 to 11. The
  // label's red reaches only the letter, while its alpha of 0.5 applies to all three.
  const struct {
    const char* what;
    std::size_t quad;
    Color color;
  } expected[] = {{"the letter", 0, Color(1.0f, 0.0f, 0.0f, 0.5f)},
                  {"the tinted sprite", 1, Color(gold.r, gold.g, gold.b, 0.5f)},
                  {"the untinted sprite", 2, Color(1.0f, 1.0f, 1.0f, 0.5f)}};
  for (const auto& quad : expected) {
    for (std::size_t corner = 0; corner < 4; ++corner) {
      EXPECT_EQ(mesh.vertices[quad.quad * 4 + corner].color, quad.color) << quad.what;
    }
  }
}

}  // namespace
}  // namespace Engine::Testing
