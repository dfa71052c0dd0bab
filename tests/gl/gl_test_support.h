#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/input/screen.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/texture_image.h"
#include "engine/window/window.h"
#include "tests/engine/scene/scene_test_support.h"

namespace Engine::Testing {

// A captured frame, probed pixel by pixel. Coordinates are window pixels from the bottom left, as
// the engine's screen positions are.
struct Frame {
  std::shared_ptr<const TextureImage> image;

  int Width() const { return image ? image->width : 0; }
  int Height() const { return image ? image->height : 0; }
  Color At(int x, int y) const {
    // The PNG's rows run from the top; TextureImage flips them to texture order (bottom first).
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) +
                           static_cast<std::size_t>(x)) * 4;
    const auto& p = image->pixels;
    return {p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, p[i + 3] / 255.0f};
  }
  static bool Near(Color a, Color b, float tolerance = 0.06f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // How many pixels of the rectangle (window pixels, min inclusive, max exclusive) pass the test.
  template <typename Test>
  int Count(const Rect& area, Test&& test) const {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(area.YMin())); y < std::min(Height(), static_cast<int>(area.YMax())); ++y) {
      for (int x = std::max(0, static_cast<int>(area.XMin())); x < std::min(Width(), static_cast<int>(area.XMax())); ++x) {
        if (test(At(x, y))) ++count;
      }
    }
    return count;
  }
  int CountNear(const Rect& area, Color color, float tolerance = 0.06f) const {
    return Count(area, [&](Color c) { return Near(c, color, tolerance); });
  }
  Rect Whole() const { return {0, 0, static_cast<float>(Width()), static_cast<float>(Height())}; }
};

// A world drawing into a real window: run by tests/gl/run_under_xvfb.sh, which starts a virtual
// display and sets ROPE_DUEL_GL_TESTS=1. Run directly without it, every case is skipped.
class GlTest : public WorldTest {
 protected:
  virtual Window::Settings WindowSettings() const { return {"drawing test", 160, 120, false}; }

  void SetUp() override {
    if (const char* on = std::getenv("ROPE_DUEL_GL_TESTS"); on == nullptr || std::string(on) != "1") {
      GTEST_SKIP() << "drawing tests run through tests/gl/run_under_xvfb.sh";
    }
    window_ = Window::Open(WindowSettings());
    if (!window_) {
      std::string why;
      for (const auto& entry : logs_.Entries()) why += "\n  " + entry.message;
      FAIL() << "no window on the virtual display:" << why;
    }
    auto backend = GlRenderBackend::Create(*window_);
    ASSERT_NE(backend, nullptr);
    Renderer::SetBackend(std::move(backend));
    Screen::SetSize(window_->Width(), window_->Height());
  }

  void TearDown() override {
    if (!window_) return;
    Renderer::SetBackend(nullptr);  // the context goes with the window
    window_.reset();
  }

  // Draws one more frame and reads it back through the PNG capture, as --screenshot does.
  Frame StepAndCapture(double delta = 0.02) {
    world_.StepFrame(delta);
    const auto path = std::filesystem::temp_directory_path() /
                      ("rope-duel-gl-" + std::to_string(::getpid()) + "-" + std::to_string(captures_++) + ".png");
    Frame frame;
    if (!Renderer::CaptureFrame(path)) return frame;
    window_->Present();
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    frame.image = TextureImage::Decode(path.filename().string(), bytes);
    KeepPicture(bytes);
    return frame;
  }

  // An overlay canvas of the window's size, one canvas unit to the pixel, origin at its centre.
  Canvas& MakeOverlay(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto& canvas = SceneObject::Create(name).AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }
  // An element placed by its centre in its parent's centre space.
  template <typename T>
  T& MakeElement(Component& parent, const std::string& name, Vector2 center, Vector2 size) {
    auto& object = SceneObject::Create(name);
    object.Transform().SetParent(&parent.Transform(), false);
    auto& rect = EnsureRectTransform(object);
    rect.SetAnchoredPosition(center);
    rect.SetSizeDelta(size);
    return object.template AddComponent<T>();
  }
  // Window pixels of a rectangle given by its centre on an overlay canvas.
  Rect OnScreen(Vector2 center, Vector2 size) const {
    const Vector2 screen(static_cast<float>(window_->Width()), static_cast<float>(window_->Height()));
    const Vector2 low = screen * 0.5f + center - size * 0.5f;
    return {low.x, low.y, size.x, size.y};
  }

  // ROPE_DUEL_GL_PICTURES names a folder to keep every capture in, to look at them.
  void KeepPicture(const std::vector<std::uint8_t>& bytes) const {
    const char* folder = std::getenv("ROPE_DUEL_GL_PICTURES");
    if (folder == nullptr || *folder == '\0') return;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised cases have slashes in their names: one file per case, not a folder.
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(captures_) + ".png";
    std::replace(name.begin(), name.end(), '/', '_');
    const auto path = std::filesystem::path(folder) / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  std::unique_ptr<Window> window_;
  int captures_ = 0;
};

}  // namespace Engine::Testing
