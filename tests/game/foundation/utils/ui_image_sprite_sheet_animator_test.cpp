/*
 * Steps a raw image through the cells of a sprite sheet, one cell a frame, and checks which part
 * of the texture is on show. MakeSheet builds the image with its animator and leaves the image in
 * the fixture, where Offset reads the corner of the current cell. The tests step the world and
 * compare that corner with the cell due next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"
#include "game/foundation/utils/ui_image_sprite_sheet_animator.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Utils::UI {
namespace {

constexpr double kFrame = 0.02;

class SpriteSheetAnimatorTest : public Engine::Testing::WorldTest {
 protected:
  // The animator starts switched off so the sheet's size can be set before it is enabled.
  UIImageSpriteSheetAnimator& MakeSheet(int columns, int rows, bool withTexture = true) {
    auto& object = Engine::SceneObject::Create("Sheet");
    Engine::EnsureRectTransform(object);
    image = &object.AddComponent<Engine::RawImage>();
    if (withTexture) image->texture = std::make_shared<Engine::TextureImage>();
    auto& animator = object.AddComponent<UIImageSpriteSheetAnimator>();
    animator.SetEnabled(false);
    animator.Columns = columns;
    animator.Rows = rows;
    // Shorter than a frame, so every frame moves on by exactly one cell.
    animator.duration = 0.015f * columns * rows;
    animator.SetEnabled(true);
    return animator;
  }
  std::pair<float, float> Offset() const { return {image->uvRect.x, image->uvRect.y}; }

  Engine::RawImage* image = nullptr;
};

TEST_F(SpriteSheetAnimatorTest, EveryCellIsShownRowByRowFromTheTop) {
  MakeSheet(4, 4);
  EXPECT_FLOAT_EQ(image->uvRect.width, 0.25f);
  EXPECT_FLOAT_EQ(image->uvRect.height, 0.25f);
  EXPECT_EQ(Offset(), std::make_pair(0.0f, 0.75f)) << "the first cell is the top left";
  std::set<std::pair<float, float>> seen{Offset()};
  std::vector<std::pair<float, float>> order{Offset()};
  for (int i = 0; i < 15; ++i) {
    // A cell lasts 0.015 s and a frame 0.02 s, yet sixteen frames must make sixteen steps, so the
    // spare 0.005 s must not add up to an extra one.
    world_.StepFrame(kFrame);
    seen.insert(Offset());
    order.push_back(Offset());
  }
  EXPECT_EQ(seen.size(), 16u) << "all sixteen cells";
  EXPECT_EQ(order[3], std::make_pair(0.75f, 0.75f));
  // y counts from the bottom: cell 4 is column 0 of the second row, so y is 1 - 2 * 0.25 = 0.5.
  EXPECT_EQ(order[4], std::make_pair(0.0f, 0.5f)) << "the next row down";
  EXPECT_EQ(order[15], std::make_pair(0.75f, 0.0f));
  world_.StepFrame(kFrame);
  EXPECT_EQ(Offset(), std::make_pair(0.0f, 0.75f)) << "and round again";
}

TEST_F(SpriteSheetAnimatorTest, SingleCellStaysAndAMissingSheetSwitchesOff) {
  MakeSheet(1, 1);
  world_.StepFrames(5, kFrame);
  EXPECT_EQ(Offset(), std::make_pair(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(image->uvRect.width, 1.0f);

  // This call points image at the new sheet, so the checks on the single cell have to come first.
  auto& bare = MakeSheet(3, 2, false);
  EXPECT_FALSE(bare.Enabled());
}

}  // namespace
}  // namespace Utils::UI
