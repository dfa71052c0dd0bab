/*
 * Opens an SDL window with an OpenGL 3.3 core context and carries events and frames between SDL
 * and the engine. Open looks for a visible display first, then makes the window and its context.
 * PollEvents turns SDL events into WindowEvents in drawable pixels, using the sizes and ratios
 * that UpdateSizes reads when the window opens and at each size change. PostMouseEvent converts
 * the other way and queues its event with SDL, so it comes back through PollEvents. A frame starts
 * with BeginFrame and is shown by Present.
 */
#include "engine/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/console.h"

namespace Engine {

namespace {
// Letters and digits map by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9 consecutive,
// as SDL does: SDLK_c is 2 past SDLK_a and gives A + 2. A key that is not listed gives None, and
// its event still goes to the handler.
KeyCode TranslateKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  }
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Escape;  // the back key reads as Escape, as on phones
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    default: return KeyCode::None;
  }
}

// SDL numbers left, middle and right 1, 2 and 3; the engine counts left, right and middle as 0, 1
// and 2. PostMouseEvent holds the reverse mapping, so the two must change together.
int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return button;  // extra buttons fall outside what Input keeps
  }
}

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Without a display SDL still "opens" a window on its off-screen or dummy driver, which nobody can
// see or click. Those count as a display only when asked for by name.
bool DriverChosenByName() { return EnvironmentSet("SDL_VIDEODRIVER"); }
bool DisplayNamed() { return EnvironmentSet("DISPLAY") || EnvironmentSet("WAYLAND_DISPLAY"); }
bool InvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// Room for the window's frame and the desktop's panels beyond the usable area SDL reports.
constexpr float kDisplayShare = 0.9f;

// Measures the first display. A failed query gives a size of zero, which FitWindow takes as no
// limit. A usable area of 2000x1000 leaves 1800x900.
WindowSize UsableRoom() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {};
  return {static_cast<int>(static_cast<float>(usable.w) * kDisplayShare),
          static_cast<int>(static_cast<float>(usable.h) * kDisplayShare)};
}

// SDL keeps its system connections (D-Bus) until the last subsystem goes; a window that closes or
// fails to open lets them go when nothing else (the sound output) still uses SDL.
void QuitVideo() {
  // SDL counts how often video was started, and this takes back one start; video stays up while
  // another start is outstanding.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// A caller that asks why says it in its own words; for the others the console does.
std::unique_ptr<Window> Fail(Window::OpenFailure* failure, Window::OpenFailure::Reason reason, std::string detail) {
  // The result is null in both cases, so Open can return this call directly.
  if (failure != nullptr) {
    *failure = {reason, std::move(detail)};
  } else {
    Console::Warning("No window: " + detail);
  }
  return nullptr;
}
}  // namespace

// Only shrinks, with one scale for both sides so the shape is kept. 1600x1200 in a room of
// 1200x600 has ratios 0.75 and 0.5; the smaller one fits both sides and gives 800x600. Rounding
// down stays inside the room, and the minimum of 1 keeps a very flat window from losing a side:
// 4000x2 in 1000x1000 becomes 1000x1.
WindowSize FitWindow(WindowSize wanted, WindowSize room) {
  if (room.width <= 0 || room.height <= 0 || wanted.width <= 0 || wanted.height <= 0) return wanted;
  if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
  const double scale = std::min(static_cast<double>(room.width) / wanted.width,
                                static_cast<double>(room.height) / wanted.height);
  return {std::max(1, static_cast<int>(std::floor(wanted.width * scale))),
          std::max(1, static_cast<int>(std::floor(wanted.height * scale)))};
}

std::unique_ptr<Window> Window::Open(const Settings& settings, OpenFailure* failure) {
  using Reason = OpenFailure::Reason;
  // Checked before SDL starts. A driver chosen by name skips this, since it may need no display.
  if (!DriverChosenByName() && !DisplayNamed()) {
    return Fail(failure, Reason::NoDisplay, "neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  // The program decides what SIGINT and SIGTERM do; SDL would turn them into a quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // The error text is taken before QuitVideo, whose SDL calls could replace it.
    std::string detail = std::string("the display cannot be reached: ") + SDL_GetError();
    QuitVideo();
    // When a driver was asked for by name, the trouble lies with that driver and not with a
    // missing display.
    return Fail(failure, DriverChosenByName() ? Reason::Failed : Reason::NoDisplay, std::move(detail));
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Which driver SDL settled on is known only once video has started, so this check cannot join
  // the one above.
  if (driver != nullptr && InvisibleDriver(driver) && !DriverChosenByName()) {
    QuitVideo();
    return Fail(failure, Reason::NoDisplay,
                "the display cannot be reached: only the " + std::string(driver) + " video driver starts");
  }
  // The attributes must be set before the window is created, because SDL picks the window's pixel
  // format from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Interface masks are drawn through the stencil.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<Window> window(new Window());
  const WindowSize size = FitWindow({settings.width, settings.height}, UsableRoom());
  // The size asked for is in window points. On a high-density display the drawable can hold more
  // pixels, which is why UpdateSizes reads both.
  SDL_Window* sdlWindow =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                       size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (sdlWindow == nullptr) {
    std::string detail = std::string("the window cannot be made: ") + SDL_GetError();
    QuitVideo();
    return Fail(failure, Reason::Failed, std::move(detail));
  }
  // Creating the context also makes it current on this thread, which the swap interval and
  // glGetString below depend on.
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (context == nullptr) {
    std::string detail = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(sdlWindow);
    QuitVideo();
    return Fail(failure, Reason::Failed, std::move(detail));
  }
  // The handles go in before the calls below, because UpdateSizes and RefreshRate read window_.
  window->window_ = sdlWindow;
  window->context_ = context;
  window->vsync_ = settings.vsync;
  // A starting value: a refusal is logged and the window still opens. RunMainLoop sets the
  // interval again from the target frame rate.
  window->SetSwapInterval(settings.vsync ? 1 : 0);
  window->UpdateSizes();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  Console::Info(std::string("Window open: ") + std::to_string(window->width_) + "x" + std::to_string(window->height_) +
                " pixels, video driver " + (driver ? driver : "?") + ", OpenGL " + (version ? version : "?") +
                ", display refresh " + std::to_string(window->RefreshRate()) + " Hz");
  // When SDL cannot tell the density, dpi_ keeps the value it had.
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(sdlWindow), &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) {
    window->dpi_ = ddpi;
  }
  return window;
}

// Must run again whenever the drawable changes, or mouse positions are scaled by old ratios. A
// drawable 2560 pixels wide in a window 1280 points wide gives 2 pixels per point; a side of zero
// points gives 1 instead of a division by zero.
void Window::UpdateSizes() {
  auto* sdlWindow = static_cast<SDL_Window*>(window_);
  SDL_GL_GetDrawableSize(sdlWindow, &width_, &height_);
  int points = 0, pointsHigh = 0;
  SDL_GetWindowSize(sdlWindow, &points, &pointsHigh);
  pixelsPerPointX_ = points > 0 ? static_cast<float>(width_) / static_cast<float>(points) : 1.0f;
  pixelsPerPointY_ = pointsHigh > 0 ? static_cast<float>(height_) / static_cast<float>(pointsHigh) : 1.0f;
}

// Acts on the current OpenGL context. On false, the main loop stops relying on the display and
// paces the frames itself.
bool Window::SetSwapInterval(int interval) {
  if (SDL_GL_SetSwapInterval(interval) == 0) return true;
  Console::Warning("The display driver refuses a swap interval of " + std::to_string(interval) + ": " + SDL_GetError());
  return false;
}

// Asks about the display the window is on at the time of the call. 0 means unknown, and
// ChooseDisplayPacing then leaves the waiting to the frame loop.
int Window::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(window_));
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
  return std::max(0, mode.refresh_rate);
}

// Takes things down in reverse order of Open: the context goes before its window, and video last.
Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  QuitVideo();
}

// Empties SDL's queue, calling the handler on this thread for one event at a time. In the
// switches, break passes the event on and continue drops it. Each round starts with a new
// WindowEvent, so no field carries over from the previous one.
void Window::PollEvents(const std::function<void(const WindowEvent&)>& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    WindowEvent out;
    switch (event.type) {
      // SDL also sends this when its last window is closed.
      case SDL_QUIT:
        out.kind = WindowEvent::Kind::Quit;
        break;
      case SDL_KEYDOWN:
        // Repeats of a held key are dropped, so one press gives one KeyDown.
        if (event.key.repeat) continue;
        out.kind = WindowEvent::Kind::KeyDown;
        out.key = TranslateKey(event.key.keysym.sym);
        // SDL's text events carry no Backspace or Return, so their characters travel with the
        // KeyDown.
        if (event.key.keysym.sym == SDLK_BACKSPACE) out.text = "\b";
        if (event.key.keysym.sym == SDLK_RETURN) out.text = "\n";
        break;
      case SDL_KEYUP:
        out.kind = WindowEvent::Kind::KeyUp;
        out.key = TranslateKey(event.key.keysym.sym);
        break;
      case SDL_MOUSEMOTION:
        out.kind = WindowEvent::Kind::MouseMove;
        out.x = static_cast<float>(event.motion.x) * pixelsPerPointX_;
        out.y = static_cast<float>(event.motion.y) * pixelsPerPointY_;
        // SDL also makes mouse events out of touches; the mark lets a receiver tell them from a
        // real mouse and not count a touch twice.
        out.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp;
        out.button = MouseButtonIndex(event.button.button);
        out.x = static_cast<float>(event.button.x) * pixelsPerPointX_;
        out.y = static_cast<float>(event.button.y) * pixelsPerPointY_;
        out.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        out.kind = event.type == SDL_FINGERDOWN   ? WindowEvent::Kind::FingerDown
                   : event.type == SDL_FINGERUP ? WindowEvent::Kind::FingerUp
                                                : WindowEvent::Kind::FingerMove;
        // The id stays the same from finger down to finger up, so several touches can be told
        // apart.
        out.finger = static_cast<std::int64_t>(event.tfinger.fingerId);
        // Finger positions come as fractions of the window.
        out.x = event.tfinger.x * static_cast<float>(width_);
        out.y = event.tfinger.y * static_cast<float>(height_);
        break;
      case SDL_MOUSEWHEEL:
        out.kind = WindowEvent::Kind::Scroll;
        // For a scroll, x and y hold wheel steps, not a position, so they are not scaled to
        // pixels.
        out.x = static_cast<float>(event.wheel.x);
        out.y = static_cast<float>(event.wheel.y);
        break;
      case SDL_TEXTINPUT:
        out.kind = WindowEvent::Kind::Text;
        out.text = event.text.text;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Comes first so that this event, and mouse events later in the same poll, use the new
            // size.
            UpdateSizes();
            out.kind = WindowEvent::Kind::Resized;
            out.width = width_;
            out.height = height_;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = WindowEvent::Kind::FocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = WindowEvent::Kind::FocusLost; break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: out.kind = WindowEvent::Kind::Hidden; break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN: out.kind = WindowEvent::Kind::Shown; break;
          // Goes on to the next SDL event of the outer loop without calling the handler.
          default: continue;
        }
        break;
      default:
        continue;
    }
    handler(out);
  }
}

// Queues a mouse event as if the system had sent it; the handler sees it at the next PollEvents.
// Rounding to whole points can shift it: at 2 pixels per point, x = 301 becomes 150.5, is sent as
// 151 and comes back as 302. Other kinds of event return false and queue nothing.
bool Window::PostMouseEvent(const WindowEvent& event) {
  SDL_Event out{};
  const Uint32 windowId = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
  // The system reports mouse positions in window points; PollEvents turns them back into pixels.
  const auto x = static_cast<Sint32>(std::lround(event.x / pixelsPerPointX_));
  const auto y = static_cast<Sint32>(std::lround(event.y / pixelsPerPointY_));
  // The reverse of MouseButtonIndex; a button other than 1 or 2 goes out as the left one.
  const Uint8 button = event.button == 1 ? SDL_BUTTON_RIGHT : event.button == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
  switch (event.kind) {
    case WindowEvent::Kind::MouseMove:
      out.type = SDL_MOUSEMOTION;
      out.motion.windowID = windowId;
      out.motion.x = x;
      out.motion.y = y;
      break;
    case WindowEvent::Kind::MouseDown:
    case WindowEvent::Kind::MouseUp:
      out.type = event.kind == WindowEvent::Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      out.button.windowID = windowId;
      out.button.button = button;
      out.button.state = event.kind == WindowEvent::Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
      out.button.clicks = 1;
      out.button.x = x;
      out.button.y = y;
      break;
    default:
      return false;
  }
  // SDL returns 1 only when the event was queued; 0 means an event filter dropped it, and a
  // negative value is an error.
  return SDL_PushEvent(&out) == 1;
}

// Needs the window's context to be current. The viewport is in pixels, so it takes the drawable
// size and not the window's points.
void Window::BeginFrame(const glm::vec4& clearColor) {
  glViewport(0, 0, width_, height_);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// With a swap interval above 0 this can wait for the display. The back buffer's contents are
// undefined afterwards, so pixels have to be read before this call, as RunMainLoop does with
// lastFrame.
void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace Engine
