/*
 * Checks where a text mesh puts its quads in the world and how its layout treats wrapping. The
 * first test reads the quads again after each change of anchor or position and compares them with
 * the set before. The second reads the layout's line count and font size.
 */
#include "engine/text/text_mesh.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine {
namespace {

class TextMeshTest : public Testing::WorldTest {};

TEST_F(TextMeshTest, QuadsFollowTheAnchorTheScaleAndTheTransform) {
  auto& object = SceneObject::Create("Label");
  auto& mesh = object.AddComponent<TextMesh>();
  // The tag becomes one quad after the two letters, hence three in all, and its number comes back
  // as the sprite index.
  mesh.SetText("Go<sprite=1>");
  TextSettings settings;
  settings.fontSize = 20;
  settings.alignment = TextAnchor::MiddleCenter;
  mesh.SetSettings(settings);
  mesh.SetCharacterSize(0.05f);

  auto centred = mesh.WorldQuads();
  ASSERT_EQ(centred.size(), 3u);
  EXPECT_TRUE(centred[2].isSprite);
  EXPECT_EQ(centred[2].spriteIndex, 1);
  // Centred on the origin: the text block straddles x = 0 and y = 0.
  EXPECT_LT(centred[0].corners[0].x, 0.0f);
  EXPECT_GT(centred[2].corners[2].x, 0.0f);
  float width = centred[2].corners[2].x - centred[0].corners[0].x;
  // Layout sizes are scaled by the character size to reach world units.
  EXPECT_NEAR(width, mesh.Layout().preferredSize.x * 0.05f, 0.05f);

  settings.alignment = TextAnchor::UpperLeft;
  mesh.SetSettings(settings);
  auto hanging = mesh.WorldQuads();
  EXPECT_GE(hanging[0].corners[0].x, 0.0f);
  // With an upper-left anchor the text hangs below the origin, so no corner 1 may rise above y =
  // 0.
  for (const auto& quad : hanging) EXPECT_LE(quad.corners[1].y, 0.001f);

  object.Transform().SetPosition({10, 0, 5});
  auto moved = mesh.WorldQuads();
  EXPECT_NEAR(moved[0].corners[0].x - hanging[0].corners[0].x, 10.0f, 1e-4f);
  EXPECT_NEAR(moved[0].corners[0].z, 5.0f, 1e-4f);
}

TEST_F(TextMeshTest, NothingWrapsWhateverTheSettingsSay) {
  auto& mesh = SceneObject::Create().AddComponent<TextMesh>();
  TextSettings settings;
  settings.horizontalOverflow = HorizontalWrapMode::Wrap;
  settings.bestFit = true;
  mesh.SetSettings(settings);
  mesh.SetText("a long line of words\nand a second");
  // Only the written newline breaks the text.
  EXPECT_EQ(mesh.Layout().lineCount, 2);
  EXPECT_EQ(mesh.Layout().fontSizeUsed, settings.fontSize);
}

}  // namespace
}  // namespace Engine
