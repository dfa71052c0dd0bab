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
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/camera.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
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
  // A probe of a few pixels around where a world point lands on the screen through the camera.
  template <typename Test>
  int Around(const Camera& camera, glm::vec3 world, Test&& test, int radius) const {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    return Count(Rect{screen.x - radius, screen.y - radius, 2.0f * radius + 1.0f, 2.0f * radius + 1.0f},
                 std::forward<Test>(test));
  }
};

// Whether the drawing tests run: tests/gl/run_under_xvfb.sh starts a virtual display and sets
// ROPE_DUEL_GL_TESTS=1.
inline bool DrawingTestsEnabled() {
  const char* on = std::getenv("ROPE_DUEL_GL_TESTS");
  return on != nullptr && std::string(on) == "1";
}

// Opens a window drawn by the GL backend, the screen taking its size. Null when no window opens; a
// window whose backend does not start fails the test.
inline std::unique_ptr<Window> OpenDrawingWindow(const Window::Settings& settings) {
  auto window = Window::Open(settings);
  if (!window) return nullptr;
  auto backend = GlRenderBackend::Create(*window);
  if (!backend) {
    ADD_FAILURE() << "no GL backend for the window";
    return nullptr;
  }
  Renderer::SetBackend(std::move(backend));
  Screen::SetSize(window->Width(), window->Height());
  return window;
}

inline void CloseDrawingWindow(std::unique_ptr<Window>& window) {
  if (!window) return;
  Renderer::SetBackend(nullptr);  // the context goes with the window
  window.reset();
}

// The frame just drawn, read back through the PNG capture as --screenshot does (through a
// temporary file of that name), then presented. The PNG's bytes come with it, to keep.
struct Capture {
  Frame frame;
  std::vector<std::uint8_t> png;
};
inline Capture CaptureWindow(Window& window, const std::string& fileName) {
  const auto path = std::filesystem::temp_directory_path() / fileName;
  Capture capture;
  if (!Renderer::CaptureFrame(path)) return capture;
  window.Present();
  std::ifstream file(path, std::ios::binary);
  capture.png.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  capture.frame.image = TextureImage::Decode(path.filename().string(), capture.png);
  return capture;
}

// ROPE_DUEL_GL_PICTURES names a folder to keep captures in, to look at them.
inline void KeepPictureAs(const std::vector<std::uint8_t>& png, const std::string& fileName) {
  const char* folder = std::getenv("ROPE_DUEL_GL_PICTURES");
  if (folder == nullptr || *folder == '\0') return;
  std::ofstream(std::filesystem::path(folder) / fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// Window pixels of an element, from its world corners (a screen-space canvas's world is pixels).
inline Rect ScreenRectOf(const SceneObject& object) {
  const auto corners = EnsureRectTransform(const_cast<SceneObject&>(object)).GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}
inline Rect ScreenRectOf(const Component& element) { return ScreenRectOf(element.GameObject()); }

// The object at a path under a window, or null.
inline SceneObject* Under(SceneObject& window, const char* path) {
  auto* found = window.Transform().Find(path);
  return found ? &found->GameObject() : nullptr;
}

// A window's logic component; a failure when it has none.
template <typename T>
T& Logic(SceneObject& window) {
  auto* logic = window.GetComponent<T>();
  EXPECT_NE(logic, nullptr);
  return *logic;
}

// The game's main canvas: screen space, scaled from the 1080x1920 reference halfway between the
// screen's width and height, with a raycaster. Inactive: the caller builds under it and activates it.
inline SceneObject& MakeMainCanvasRoot(const std::string& name = "Main Canvas") {
  auto& root = SceneObject::Create(name);
  root.SetActive(false);
  root.AddComponent<Canvas>();
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1080.0f, 1920.0f};
  scaler.matchWidthOrHeight = 0.5f;
  root.AddComponent<GraphicRaycaster>();
  return root;
}

// Sky over road across a canvas, as the gameplay camera films them behind the windows: images that
// take no presses.
inline void AddSkyAndRoad(SceneObject& canvasRoot, Color sky, Color road) {
  for (const auto& [name, colour, low, high] :
       {std::tuple{"Sky", sky, 0.45f, 1.0f}, std::tuple{"Road", road, 0.0f, 0.45f}}) {
    auto& band = SceneObject::Create(name);
    band.Transform().SetParent(&canvasRoot.Transform(), false);
    auto& rect = EnsureRectTransform(band);
    rect.SetAnchorMin({0.0f, low});
    rect.SetAnchorMax({1.0f, high});
    rect.SetSizeDelta({0.0f, 0.0f});
    auto& image = band.AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = false;
  }
}

// The event system with its input module, as the game's scene has it.
inline void MakeEventSystem() {
  auto& events = SceneObject::Create("Event System");
  events.AddComponent<EventSystem>();
  events.AddComponent<StandaloneInputModule>();
}

// A world drawing into a real window: run by tests/gl/run_under_xvfb.sh, which starts a virtual
// display and sets ROPE_DUEL_GL_TESTS=1. Run directly without it, every case is skipped. The base
// fixture holds the world (`world_`) and the captured log (`logs_`): a plain world, or a game run.
template <typename Base>
class GlTestOn : public Base {
 protected:
  virtual Window::Settings WindowSettings() const { return {"drawing test", 160, 120, false}; }

  void SetUp() override {
    Base::SetUp();
    if (!DrawingTestsEnabled()) GTEST_SKIP() << "drawing tests run through tests/gl/run_under_xvfb.sh";
    window_ = OpenDrawingWindow(WindowSettings());
    if (!window_) {
      std::string why;
      for (const auto& entry : this->logs_.Entries()) why += "\n  " + entry.message;
      FAIL() << "no window on the virtual display:" << why;
    }
  }

  void TearDown() override {
    CloseDrawingWindow(window_);
    Base::TearDown();
  }

  // Draws one more frame and reads it back through the PNG capture, as --screenshot does. A kept
  // picture carries the label in its name.
  Frame StepAndCapture(double delta = 0.02, std::string_view label = {}) {
    this->world_.StepFrame(delta);
    auto capture = CaptureWindow(*window_, "rope-duel-gl-" + std::to_string(::getpid()) + "-" +
                                               std::to_string(captures_++) + ".png");
    if (capture.png.empty()) return capture.frame;
    KeepPicture(capture.png, label);
    return capture.frame;
  }

  // The mouse's left button pressed (or released) at a window point, in a frame of its own.
  void MouseButton(Vector2 point, bool down) {
    Input::BeginFrame();
    Input::MoveMouse(point);
    down ? Input::PressMouse(0) : Input::ReleaseMouse(0);
    this->world_.StepFrame(1.0 / 60.0);
  }
  // A press and release there: a click.
  void Click(Vector2 point) {
    MouseButton(point, true);
    MouseButton(point, false);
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
  void KeepPicture(const std::vector<std::uint8_t>& bytes, std::string_view label) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised cases have slashes in their names: one file per case, not a folder.
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(captures_) +
                       (label.empty() ? "" : "-" + std::string(label)) + ".png";
    std::replace(name.begin(), name.end(), '/', '_');
    KeepPictureAs(bytes, name);
  }

  std::unique_ptr<Window> window_;
  int captures_ = 0;
};

using GlTest = GlTestOn<WorldTest>;

}  // namespace Engine::Testing
