/*
 * Asks the preview studio for car pictures in a live scene and watches its cameras and models from
 * outside. Picture() returns a texture at once, while the drawing takes place over the frames
 * stepped afterwards. Cars and skins are built by hand, and the model is looked up by the car's
 * path among the registered prefabs.
 */
#include "game/content/car_preview_studio.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/scene_object.h"
#include "game/content/car_prefabs.h"
#include "game/duel/car/car_load_setting.h"
#include "game/duel/car/car_object.h"
#include "game/duel/car/car_skin.h"
#include "tests/game/foundation/foundation_test_support.h"

namespace {

using Game::Content::CarPreviewStudio;

class CarPreviewStudioTest : public GameTesting::FoundationTest {
 protected:
  CarPreviewStudioTest() { Game::Content::RegisterCarPrefabs(); }

  static std::shared_ptr<Game::Car::CarLoadSetting> Car(const char* name) {
    auto car = std::make_shared<Game::Car::CarLoadSetting>();
    car->uniqueName = name;
    car->path = std::string("Cars/Models/") + name;
    return car;
  }
  static std::shared_ptr<Game::Car::CarSkin> Skin(const char* name, Game::Car::CarSkin::Type type) {
    auto skin = std::make_shared<Game::Car::CarSkin>();
    skin->name = name;
    skin->type = type;
    return skin;
  }
  static int EnabledCameras() {
    int enabled = 0;
    // Switched-off cameras are found too, so each adds 1 only while active and enabled, otherwise
    // 0.
    for (auto* camera : Engine::FindObjectsOfType<Engine::Camera>(true)) enabled += camera->IsActiveAndEnabled();
    return enabled;
  }

  // Initialized after the base fixture but before the constructor body, so the studio exists
  // before the prefabs are registered; they are needed only once Picture() is called.
  CarPreviewStudio& studio = Engine::SceneObject::Create("Studio").AddComponent<CarPreviewStudio>();
};

// One picture per car and skin, kept: asking again draws nothing more; the cameras draw a few
// frames and are switched off with their models.
TEST_F(CarPreviewStudioTest, DrawsEachCarAndSkinOnceAndThenStops) {
  const auto digger = Car("Digger");
  const auto red = Skin("Red", Game::Car::CarSkin::Type::Color);
  const auto own = studio.Picture(*digger, nullptr);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->Width(), CarPreviewStudio::kWidth);
  const auto painted = studio.Picture(*digger, red);
  const auto special = studio.Picture(*digger, Skin("Special", Game::Car::CarSkin::Type::Special));
  EXPECT_NE(painted, own);
  EXPECT_NE(special, painted);
  EXPECT_EQ(studio.Picture(*digger, red), painted);
  // The three are the unskinned car, red and special; the repeated red request adds none. No frame
  // has been stepped yet, so all three cameras are still on.
  EXPECT_EQ(studio.PictureCount(), 3u);
  EXPECT_EQ(EnabledCameras(), 3);

  world_.StepFrames(CarPreviewStudio::kFramesDrawn, 0.02);
  EXPECT_EQ(EnabledCameras(), 0) << "drawn, then left alone";
  for (auto* model : Engine::FindObjectsOfType<Game::Car::CarObject>(true)) {
    EXPECT_FALSE(model->GameObject().ActiveSelf());
  }
  EXPECT_NE(studio.Picture(*Car("Racer"), nullptr), nullptr);
  EXPECT_EQ(EnabledCameras(), 1) << "a new car is drawn in its turn";
}

TEST_F(CarPreviewStudioTest, ACarWithoutAModelHasNoPicture) {
  auto missing = Car("Hovercraft");
  EXPECT_EQ(studio.Picture(*missing, nullptr), nullptr);
  EXPECT_TRUE(Logged(Engine::LogKind::Warning, "CarPreviewStudio: no model at \"Cars/Models/Hovercraft\""));
  // A failed lookup is not kept as an empty picture.
  EXPECT_EQ(studio.PictureCount(), 0u);
}

}  // namespace
