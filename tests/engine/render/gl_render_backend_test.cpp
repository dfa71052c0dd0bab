/*
 * Renders one frame of a box on a red background through the OpenGL backend and checks that
 * capturing it writes a PNG file. The test skips itself before it touches the shared renderer
 * backend and screen size, unless the environment variable is set and a window opens. The backend
 * has to be installed before the world steps and removed while the window still exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/window/window.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {
namespace {

using GlRenderBackendTest = WorldTest;

// Needs a display (a desktop or Xvfb) and ROPE_DUEL_GL_TESTS=1: the display driver's own start-up
// allocations outlive the process, which the address-sanitizer build reports as leaks.
TEST_F(GlRenderBackendTest, DrawsAFrameAndCapturesItAsPng) {
  if (const char* on = std::getenv("ROPE_DUEL_GL_TESTS"); on == nullptr || std::string(on) != "1") {
    GTEST_SKIP() << "set ROPE_DUEL_GL_TESTS=1 to run against a display";
  }
  auto window = Window::Open({"render test", 64, 48, false});
  if (!window) GTEST_SKIP() << "no display";
  auto backend = GlRenderBackend::Create(*window);
  ASSERT_NE(backend, nullptr);
  Renderer::SetBackend(std::move(backend));
  Screen::SetSize(window->Width(), window->Height());

  auto& camera = SceneObject::Create("camera").AddComponent<Camera>();
  camera.clearFlags = CameraClearFlags::SolidColor;
  camera.backgroundColor = Color::Red();
  // An unturned camera looks along +z, so from z = -5 the box at the origin is straight ahead.
  camera.Transform().SetPosition({0, 0, -5});
  auto& box = SceneObject::Create("box");
  box.AddComponent<MeshFilter>().SetSharedMesh(Mesh::CreateBox());
  box.AddComponent<MeshRenderer>();
  world_.StepFrame(0.02);

  // The process id keeps test runs that overlap from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() / ("rope-duel-frame-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(Renderer::CaptureFrame(path));
  window->Present();
  std::ifstream file(path, std::ios::binary);
  char magic[8] = {};
  file.read(magic, sizeof magic);
  // A PNG file starts with one non-text byte and then these letters. The zeroed buffer makes a
  // missing or empty file fail the comparison.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  std::filesystem::remove(path);
  Renderer::SetBackend(nullptr);  // the context goes with the window
  Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace Engine::Testing
