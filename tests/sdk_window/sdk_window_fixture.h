/*
 * Gives SDK tests a real window, frames read back as images, and mouse clicks. A derived fixture
 * calls OpenWindow from SetUp, and CloseWindow from TearDown while the window still exists.
 * Capture and Click both step the program, so each of them advances the state under test. CentreOf
 * links the two by turning the pixels of a captured frame into a point that Click accepts.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/event_system.h"
#include "engine/scene/standalone_input_module.h"
#include "engine/window/window.h"
#include "tests/gl/gl_test_support.h"
#include "tests/sdk/sdk_fixture.h"

namespace SdkTesting {

// The SDK over the desktop stand-ins in a real window on the virtual display, with an event
// system that takes the mouse: pictures of frames, and clicks where things are drawn.
class SdkWindowTest : public SdkTest {
 protected:
  SdkWindowTest(int width, int height, std::string picturePrefix)
      : width_(width), height_(height), picturePrefix_(std::move(picturePrefix)) {}

  void OpenWindow() {
    // Only the exact value "1" enables these tests. The skip leaves this method only, so a caller
    // has to check IsSkipped before it goes on.
    if (const char* on = std::getenv("ROPE_DUEL_GL_TESTS"); on == nullptr || std::string(on) != "1") {
      GTEST_SKIP() << "the SDK's window tests run through tests/gl/run_under_xvfb.sh";
    }
    window_ = Engine::Window::Open({"sdk", width_, height_, false});
    ASSERT_TRUE(window_) << "no window on the virtual display";
    auto backend = Engine::GlRenderBackend::Create(*window_);
    ASSERT_NE(backend, nullptr);
    Engine::Renderer::SetBackend(std::move(backend));
    Engine::Screen::SetSize(window_->Width(), window_->Height());
    Engine::Input::Reset();
    auto& events = Engine::SceneObject::Create("Event System");
    events.AddComponent<Engine::EventSystem>();
    events.AddComponent<Engine::StandaloneInputModule>();
  }

  void CloseWindow() {
    if (!window_) return;
    Engine::Input::Reset();
    // The backend was created from the window, so it is released while the window still exists.
    Engine::Renderer::SetBackend(nullptr);
    window_.reset();
    // The screen size is static state, so the default is restored for whatever test runs next in
    // this process.
    Engine::Screen::SetSize(Engine::Screen::kDefaultWidth, Engine::Screen::kDefaultHeight);
  }

  Engine::Testing::Frame Capture() {
    // One frame is stepped first, so the picture includes what the calls before it changed.
    Step();
    const auto path = root_ / ("shot-" + std::to_string(shots_++) + ".png");
    Engine::Testing::Frame frame;
    // On failure the returned frame has no image, which callers check before they rely on its
    // pixels.
    if (!Engine::Renderer::CaptureFrame(path)) return frame;
    window_->Present();
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (const char* keep = std::getenv("ROPE_DUEL_GL_PICTURES"); keep != nullptr && *keep != '\0') {
      const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      // The copies are named like "Ads-shot-0.png"; with other prefixes the test's name goes
      // between the prefix and the shot number.
      const std::string name = picturePrefix_ == "Ads" ? picturePrefix_ : picturePrefix_ + "-" + test;
      std::filesystem::copy_file(path, std::filesystem::path(keep) / (name + "-" + path.filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    frame.image = Engine::TextureImage::Decode(path.filename().string(), bytes);
    return frame;
  }

  // The middle of the pixels drawn in the colour, or nothing when there are too few of them.
  static std::optional<Engine::Vector2> CentreOf(const Engine::Testing::Frame& frame, Engine::Color color, int atLeast,
                                                 float tolerance) {
    float sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < frame.Height(); ++y) {
      for (int x = 0; x < frame.Width(); ++x) {
        if (!Engine::Testing::Frame::Near(frame.At(x, y), color, tolerance)) continue;
        sumX += static_cast<float>(x);
        sumY += static_cast<float>(y);
        ++count;
      }
    }
    // With an atLeast of 200, 199 matches give nothing. A minimum of one or more also keeps the
    // division below from dividing by zero.
    if (count < atLeast) return std::nullopt;
    return Engine::Vector2(sumX / static_cast<float>(count), sumY / static_cast<float>(count));
  }

  void Click(Engine::Vector2 point) {
    // The press and the release each get a frame of their own, and the mouse is moved first so
    // that both happen at the point. Both frames have been stepped when this returns.
    for (bool down : {true, false}) {
      Engine::Input::BeginFrame();
      Engine::Input::MoveMouse(point);
      down ? Engine::Input::PressMouse(0) : Engine::Input::ReleaseMouse(0);
      Step();
    }
  }

  const int width_;
  const int height_;
  std::unique_ptr<Engine::Window> window_;

 private:
  std::string picturePrefix_;
  int shots_ = 0;
};

}  // namespace SdkTesting
