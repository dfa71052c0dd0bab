/*
 * Checks a script that lets a preview camera draw into a texture shown by a UI image. The fixture
 * wires camera, image and script together and runs one frame, which prepares the camera but leaves
 * it off. Starting creates the texture, gives the same one to camera and image and turns both on;
 * stopping takes it from the camera and turns the camera off. The tests then look at the camera
 * and the image rather than at the script's inner state.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/utils/render_to_texture_script.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Utils {
namespace {

constexpr double kFrame = 0.02;

class RenderToTextureScriptTest : public Engine::Testing::WorldTest {
 protected:
  RenderToTextureScriptTest() {
    camera = &Engine::SceneObject::Create("PreviewCamera").AddComponent<Engine::Camera>();
    // Starts with flags other than the SolidColor the script sets, so the test can tell that the
    // camera really was prepared.
    camera->clearFlags = Engine::CameraClearFlags::Depth;
    auto& imageObject = Engine::SceneObject::Create("Preview");
    Engine::EnsureRectTransform(imageObject);
    image = &imageObject.AddComponent<Engine::RawImage>();
    image->SetEnabled(false);
    script = &Engine::SceneObject::Create("Garage").AddComponent<RenderToTextureScript>();
    script->previewCamera = camera;
    script->previewTexture.emplace_back(image);
    // Set after the component was added, and the first frame still leaves rendering off. From here
    // on SetEnabled(false) stops rendering and SetEnabled(true) starts it.
    script->startStopOnEnable = true;
    world_.StepFrame(kFrame);
  }

  Engine::Camera* camera = nullptr;
  Engine::RawImage* image = nullptr;
  RenderToTextureScript* script = nullptr;
};

TEST_F(RenderToTextureScriptTest, PreparedCameraWaitsOffUntilRenderingStarts) {
  EXPECT_FALSE(camera->Enabled());
  EXPECT_EQ(camera->clearFlags, Engine::CameraClearFlags::SolidColor);
  EXPECT_EQ(camera->backgroundColor, Engine::Color(1, 1, 1, 0));
  EXPECT_FALSE(script->isRendering());

  script->StartRender();
  EXPECT_TRUE(script->isRendering());
  EXPECT_TRUE(camera->Enabled());
  EXPECT_TRUE(image->Enabled());
  ASSERT_TRUE(camera->targetTexture);
  EXPECT_EQ(camera->targetTexture->Width(), 512);
  EXPECT_EQ(camera->targetTexture->DepthBits(), RenderToTextureScript::kDepthBits);
  EXPECT_EQ(image->renderTexture, camera->targetTexture) << "the image shows what the camera draws";
  world_.StepFrames(3, kFrame);
  EXPECT_TRUE(camera->Enabled()) << "it keeps drawing every frame";

  script->StopRender();
  EXPECT_FALSE(camera->targetTexture);
  EXPECT_FALSE(camera->Enabled());
}

TEST_F(RenderToTextureScriptTest, EnablingRestartsAtTheStoredResolution) {
  script->StartRender();
  // The running texture stays at 512 wide, but 256 by 128 with 4 samples is remembered and used by
  // the next start.
  script->StartRender(256, 128, 4);
  EXPECT_EQ(camera->targetTexture->Width(), 512) << "a start while rendering is ignored, its size kept for later";
  script->SetEnabled(false);
  EXPECT_FALSE(script->isRendering());
  script->SetEnabled(true);
  ASSERT_TRUE(camera->targetTexture);
  // The image must be given the new texture too, or it would go on showing the one from before the
  // restart.
  EXPECT_EQ(image->renderTexture, camera->targetTexture) << "the new texture is shown";
  EXPECT_EQ(camera->targetTexture->Width(), 256);
  EXPECT_EQ(camera->targetTexture->Height(), 128);
  EXPECT_EQ(camera->targetTexture->AntiAliasing(), 4);
}

}  // namespace
}  // namespace Utils
