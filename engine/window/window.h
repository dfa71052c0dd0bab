#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/input/key_code.h"

namespace Engine {

// What the window reports each frame, in the window's own terms; WindowInput turns these into
// input state.
struct WindowEvent {
  enum class Kind {
    Quit, KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Scroll, Text, Resized, FocusGained, FocusLost, Hidden, Shown,
    FingerDown, FingerMove, FingerUp
  };
  Kind kind = Kind::Quit;
  KeyCode key = KeyCode::None;  // keys the game does not read come as None
  int button = 0;               // 0 primary (left), 1 secondary (right), 2 middle, as Input numbers them
  float x = 0, y = 0;           // drawable pixels from the top-left corner
  int width = 0, height = 0;
  std::string text;             // typed text (UTF-8) for Text events
  std::int64_t finger = 0;      // the device's own finger id, for Finger events
  bool fromTouch = false;       // a mouse event the system made from a finger
};

// The game's one window with an OpenGL 3.3 core context.
class Window {
 public:
  struct Settings {
    std::string title = "Rope Duel";
    // Portrait 9:16, like the phones the game was made for; made smaller, keeping its shape, where
    // the display has less room.
    int width = 720;
    int height = 1280;
    bool vsync = true;
  };

  struct OpenFailure {
    // NoDisplay: nothing to show a window on (no X or Wayland display); the caller can say that a
    // headless run is the way to go.
    enum class Reason { NoDisplay, Failed };
    Reason reason = Reason::Failed;
    std::string detail;
  };

  // Null when the window or its context cannot be made; `failure`, when given, says why.
  static std::unique_ptr<Window> Open(const Settings& settings, OpenFailure* failure = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Hands every pending event to `handler`.
  void PollEvents(const std::function<void(const WindowEvent&)>& handler);
  // Puts a mouse event (MouseMove, MouseDown or MouseUp; position in drawable pixels from the
  // top-left corner) into the window's system event queue, where the next PollEvents finds it as it
  // finds the real mouse's: scripted runs drive the game through the player's own input path.
  // False when the kind is not a mouse event or the queue refuses it.
  bool PostMouseEvent(const WindowEvent& event);
  // Clears the back buffer; drawing of the frame goes between this and Present.
  void BeginFrame(const glm::vec4& clearColor);
  void Present();

  // Presents every `interval` display refreshes (0: at once); false when the driver refuses it.
  bool SetSwapInterval(int interval);
  bool VsyncRequested() const { return vsync_; }
  // Refreshes a second of the display the window is on; 0 when the display does not say.
  int RefreshRate() const;

  // The drawable size in pixels (larger than the window's size in points on a high-density display).
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Dpi() const { return dpi_; }

 private:
  Window() = default;
  void UpdateSizes();

  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0;
  int height_ = 0;
  // Drawable pixels per window point, for mouse positions, which come in points.
  float pixelsPerPointX_ = 1.0f;
  float pixelsPerPointY_ = 1.0f;
  float dpi_ = 96.0f;
  bool vsync_ = true;
};

// The size a window asks for: `wanted`, made smaller with its shape kept where the room (a
// display's usable area, less a margin for the window's frame) is smaller. Sizes of 0 or less are
// unknown room and leave `wanted` as it is.
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize FitWindow(WindowSize wanted, WindowSize room);

}  // namespace Engine
