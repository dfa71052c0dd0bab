#include "engine/window/main_loop.h"

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/window/window.h"

namespace Engine {

namespace {
// The window reports pixels from the top-left corner; the game reads screen positions from the
// bottom-left, as the phones' touch positions are given to it.
Vector2 ToScreen(float x, float y) { return {x, static_cast<float>(Screen::Height()) - y}; }
}  // namespace

void ApplyWindowEvent(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::Kind::Quit: Application::Quit(); break;
    case WindowEvent::Kind::KeyDown:
      if (event.key != KeyCode::None) Input::PressKey(event.key);
      if (!event.text.empty()) Input::TypeText(event.text);
      break;
    case WindowEvent::Kind::KeyUp:
      if (event.key != KeyCode::None) Input::ReleaseKey(event.key);
      break;
    case WindowEvent::Kind::MouseMove: Input::MoveMouse(ToScreen(event.x, event.y)); break;
    case WindowEvent::Kind::MouseDown:
      Input::MoveMouse(ToScreen(event.x, event.y));
      Input::PressMouse(event.button);
      break;
    case WindowEvent::Kind::MouseUp:
      Input::MoveMouse(ToScreen(event.x, event.y));
      Input::ReleaseMouse(event.button);
      break;
    case WindowEvent::Kind::Scroll: Input::ScrollMouse({event.x, event.y}); break;
    case WindowEvent::Kind::Text: Input::TypeText(event.text); break;
    case WindowEvent::Kind::Resized: Screen::SetSize(event.width, event.height); break;
    case WindowEvent::Kind::FocusGained: Application::SetFocused(true); break;
    case WindowEvent::Kind::FocusLost: Application::SetFocused(false); break;
    case WindowEvent::Kind::Hidden: Application::SetPaused(true); break;
    case WindowEvent::Kind::Shown: Application::SetPaused(false); break;
  }
}

void RunMainLoop(World& world, Window* window, std::optional<std::int64_t> frames) {
  Connection input;
  Connection present;
  if (window != nullptr) {
    Screen::SetSize(window->Width(), window->Height());
    Screen::SetDpi(window->Dpi());
    input = world.Loop().InputHook.Connect([window] {
      Input::BeginFrame();
      window->PollEvents(ApplyWindowEvent);
    });
    present = world.Loop().FrameEnded.Connect([window] { window->Present(); });
  }
  for (std::int64_t frame = 0; !frames || frame < *frames; ++frame) {
    if (Application::QuitRequested()) break;
    world.Loop().RunRealtimeFrame();
  }
}

}  // namespace Engine
