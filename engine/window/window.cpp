#include "engine/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/console.h"

namespace Engine {

namespace {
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

int MouseButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_MIDDLE: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    default: return button;
  }
}
}  // namespace

std::unique_ptr<Window> Window::Open(const Settings& settings) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Console::Warning(std::string("No window: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Interface masks are drawn through the stencil.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  std::unique_ptr<Window> window(new Window());
  SDL_Window* sdlWindow =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                       settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (sdlWindow == nullptr) {
    Console::Warning(std::string("No window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (context == nullptr) {
    Console::Warning(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  Console::Info(std::string("Window open: video driver ") + (driver ? driver : "?") + ", OpenGL " +
                (version ? version : "?"));
  window->window_ = sdlWindow;
  window->context_ = context;
  SDL_GL_GetDrawableSize(sdlWindow, &window->width_, &window->height_);
  float ddpi = 0, hdpi = 0, vdpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(sdlWindow), &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) {
    window->dpi_ = ddpi;
  }
  return window;
}

Window::~Window() {
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents(const std::function<void(const WindowEvent&)>& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    WindowEvent out;
    switch (event.type) {
      case SDL_QUIT:
        out.kind = WindowEvent::Kind::Quit;
        break;
      case SDL_KEYDOWN:
        if (event.key.repeat) continue;
        out.kind = WindowEvent::Kind::KeyDown;
        out.key = TranslateKey(event.key.keysym.sym);
        if (event.key.keysym.sym == SDLK_BACKSPACE) out.text = "\b";
        if (event.key.keysym.sym == SDLK_RETURN) out.text = "\n";
        break;
      case SDL_KEYUP:
        out.kind = WindowEvent::Kind::KeyUp;
        out.key = TranslateKey(event.key.keysym.sym);
        break;
      case SDL_MOUSEMOTION:
        out.kind = WindowEvent::Kind::MouseMove;
        out.x = static_cast<float>(event.motion.x);
        out.y = static_cast<float>(event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::MouseDown : WindowEvent::Kind::MouseUp;
        out.button = MouseButtonIndex(event.button.button);
        out.x = static_cast<float>(event.button.x);
        out.y = static_cast<float>(event.button.y);
        break;
      case SDL_MOUSEWHEEL:
        out.kind = WindowEvent::Kind::Scroll;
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
            SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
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
          default: continue;
        }
        break;
      default:
        continue;
    }
    handler(out);
  }
}

void Window::BeginFrame(const glm::vec4& clearColor) {
  glViewport(0, 0, width_, height_);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Window::Present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace Engine
