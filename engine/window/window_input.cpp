/*
 * Translates each window event into calls on the static input, screen and application state. Mouse
 * events go two ways: they drive the mouse itself, and those not made from a finger also drive a
 * touch under kMouseFinger, through the same three methods that serve real fingers. The fingers_
 * table links device finger ids to the small ids the game sees, and an entry lives from a finger's
 * down to its up or until the focus is lost.
 */
#include "engine/window/window_input.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/scene/application.h"
#include "engine/window/window.h"

namespace Engine {

namespace {
// The window counts pixels from the top-left corner; the game reads screen positions from the
// bottom left, as the phones' touch positions are given to it.
Vector2 ToScreen(float x, float y) { return {x, static_cast<float>(Screen::Height()) - y}; }
}  // namespace

void WindowInput::FingerDown(std::int64_t deviceFinger, float x, float y) {
  auto known =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.device == deviceFinger; });
  // A second down for a finger already in the table counts as a move, so one finger cannot hold
  // two touch ids.
  if (known != fingers_.end()) {
    Input::TouchMoved(known->id, ToScreen(x, y));
    return;
  }
  // Takes the smallest id no held finger has: with 0 and 2 down, the next finger gets 1.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; })) ++id;
  fingers_.push_back({deviceFinger, id});
  Input::TouchBegan(id, ToScreen(x, y));
}

void WindowInput::FingerMove(std::int64_t deviceFinger, float x, float y) {
  auto known =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.device == deviceFinger; });
  // Mouse moves with no primary button held arrive here too; they find no entry, so hovering makes
  // no touch.
  if (known != fingers_.end()) Input::TouchMoved(known->id, ToScreen(x, y));
}

void WindowInput::FingerUp(std::int64_t deviceFinger, float x, float y) {
  auto known =
      std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.device == deviceFinger; });
  if (known == fingers_.end()) return;
  // The touch is ended while its entry still exists, since `known` is gone after the erase.
  // Erasing then frees the id for the next finger.
  Input::TouchEnded(known->id, ToScreen(x, y));
  fingers_.erase(known);
}

void WindowInput::Forget() {
  for (const Finger& finger : fingers_) Input::TouchCanceled(finger.id);
  fingers_.clear();
  for (int button = 0; button < Input::kMouseButtons; ++button) Input::ReleaseMouse(button);
  for (int key = 1; key < static_cast<int>(KeyCode::Count); ++key) Input::ReleaseKey(static_cast<KeyCode>(key));
}

void WindowInput::Apply(const WindowEvent& event) {
  using Kind = WindowEvent::Kind;
  switch (event.kind) {
    case Kind::Quit: Application::Quit(); break;
    case Kind::KeyDown:
      if (event.key != KeyCode::None) Input::PressKey(event.key);
      if (!event.text.empty()) Input::TypeText(event.text);
      break;
    case Kind::KeyUp:
      if (event.key != KeyCode::None) Input::ReleaseKey(event.key);
      break;
    case Kind::MouseMove:
      Input::MoveMouse(ToScreen(event.x, event.y));
      if (!event.fromTouch) FingerMove(kMouseFinger, event.x, event.y);
      break;
    case Kind::MouseDown:
      // The position goes in before the button, so that the press belongs to this event's place
      // and not to that of the last move.
      Input::MoveMouse(ToScreen(event.x, event.y));
      Input::PressMouse(event.button);
      if (event.button == 0 && !event.fromTouch) FingerDown(kMouseFinger, event.x, event.y);
      break;
    case Kind::MouseUp:
      Input::MoveMouse(ToScreen(event.x, event.y));
      Input::ReleaseMouse(event.button);
      if (event.button == 0 && !event.fromTouch) FingerUp(kMouseFinger, event.x, event.y);
      break;
    case Kind::FingerDown: FingerDown(event.finger, event.x, event.y); break;
    case Kind::FingerMove: FingerMove(event.finger, event.x, event.y); break;
    case Kind::FingerUp: FingerUp(event.finger, event.x, event.y); break;
    // Here x and y are scroll amounts and not a position, so they skip the flip in ToScreen.
    case Kind::Scroll: Input::ScrollMouse({event.x, event.y}); break;
    case Kind::Text: Input::TypeText(event.text); break;
    case Kind::Resized: Screen::SetSize(event.width, event.height); break;
    case Kind::FocusGained: Application::SetFocused(true); break;
    case Kind::FocusLost:
      // Held input is released before the application hears that the focus is gone.
      Forget();
      Application::SetFocused(false);
      break;
    case Kind::Hidden: Application::SetPaused(true); break;
    case Kind::Shown: Application::SetPaused(false); break;
  }
}

}  // namespace Engine
