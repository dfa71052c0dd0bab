/*
 * Draws a box before a camera that clears to solid red, reads the frame back through the fixture's
 * capture, and checks its size and two pixels.
 */
#include "tests/gl/gl_test_support.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace Engine::Testing {
namespace {

using GlRenderBackendTest = GlTest;

TEST_F(GlRenderBackendTest, ClearsToTheCameraBackgroundAndDrawsAMeshInFront) {
  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color::Red();
  // The box is left where it was created, so moving the camera back to -5 on z puts it in the
  // middle of the view.
  camera.Transform().SetPosition({0, 0, -5});
  auto& box = SceneObject::Create("box");
  box.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox());
  box.AddComponent<MeshRenderer>();

  const Frame frame = StepAndCapture();
  ASSERT_EQ(frame.Width(), window_->Width());
  ASSERT_EQ(frame.Height(), window_->Height());
  // The corner shows the background; the centre shows the box, which is not the background.
  EXPECT_TRUE(Frame::Near(frame.At(1, 1), Color::Red()));
  EXPECT_FALSE(Frame::Near(frame.At(frame.Width() / 2, frame.Height() / 2), Color::Red()));
}

}  // namespace
}  // namespace Engine::Testing
