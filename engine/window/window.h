#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/input/key_code.h"

namespace Engine {

// What the window reports each frame, in the window's own terms; the frame loop turns these into
// input state.
struct WindowEvent {
  enum class Kind {
    Quit, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Scroll, Text, Resized, FocusGained, FocusLost, Hidden, Shown
  };
  Kind kind = Kind::Quit;
  KeyCode key = KeyCode::None;  // keys the game does not read come as None
  int button = 0;       // 0 left, 1 middle, 2 right
  float x = 0, y = 0;   // pixels from the top-left corner
  int width = 0, height = 0;
  std::string text;     // typed text (UTF-8) for Text events
};

// The game's one window with an OpenGL 3.3 core context. Opening fails (with a log line and no
// window) where there is no display; the caller then runs headless.
class Window {
 public:
  struct Settings {
    std::string title = "Rope Duel";
    int width = 720;
    int height = 1280;
    bool vsync = true;
  };

  static std::unique_ptr<Window> Open(const Settings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `handler`.
  void PollEvents(const std::function<void(const WindowEvent&)>& handler);
  // Clears the back buffer; drawing of the frame goes between this and Present.
  void BeginFrame(const glm::vec4& clearColor);
  void Present();

  int Width() const { return width_; }
  int Height() const { return height_; }
  float Dpi() const { return dpi_; }

 private:
  Window() = default;
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0;
  int height_ = 0;
  float dpi_ = 96.0f;
};

}  // namespace Engine
