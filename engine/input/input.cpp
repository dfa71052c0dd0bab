/*
 * Keeps one static record of keys, mouse and touches that the feeding calls write and the queries
 * read. A down or up bit is set only when the matching held bit really changes, and BeginFrame
 * clears those bits, so it has to run before the frame's events are fed; run after them, it would
 * wipe their edges. Touches sit in a vector in order of arrival, and a finished one stays readable
 * until the next BeginFrame. Nothing here locks.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <string>

#include "engine/core/exception.h"
#include "engine/core/run_state.h"

namespace Engine {

namespace {
std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }
// These checks guard the bitset accesses, since operator[] on std::bitset does not check its
// range. A key or button outside the range reads as not held and is ignored when fed.
bool ValidKey(KeyCode key) { return key != KeyCode::None && key < KeyCode::Count; }
bool ValidButton(int button) { return button >= 0 && button < Input::kMouseButtons; }
}  // namespace

// The reset is registered once, on first use. Reset calls Current() itself, which works because
// Add only stores the function: by the time it runs, both statics are initialised.
Input::State& Input::Current() {
  static State state;
  // What was held when a run ended is not held in the next one.
  [[maybe_unused]] static const bool forgottenWithTheRun = (RunState::Add("Engine.Input", &Input::Reset), true);
  return state;
}

bool Input::GetKey(KeyCode key) { return ValidKey(key) && Current().held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && Current().down[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && Current().up[KeyIndex(key)]; }

bool Input::AnyKey() {
  const auto& state = Current();
  // A touch that ended this frame is still in the list, so it counts until the next BeginFrame.
  return state.held.any() || state.mouseHeld.any() || !state.touches.empty();
}

bool Input::AnyKeyDown() {
  const auto& state = Current();
  return state.down.any() || state.mouseDown.any();
}

bool Input::GetMouseButton(int button) { return ValidButton(button) && Current().mouseHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && Current().mouseDown[button]; }
bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && Current().mouseUp[button]; }

Vector3 Input::MousePosition() { return {Current().mouse, 0.0f}; }
Vector2 Input::MouseScrollDelta() { return Current().scroll; }
const std::string& Input::InputString() { return Current().typed; }

int Input::TouchCount() { return static_cast<int>(Current().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Current().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    throw Exception("Input::GetTouch: index " + std::to_string(index) + " out of range (" +
                    std::to_string(touches.size()) + " touches)");
  }
  return touches[static_cast<std::size_t>(index)];
}

// The span looks straight into the vector, so use it at once: a new touch or the next BeginFrame
// may move or remove the elements.
std::span<const Touch> Input::Touches() { return Current().touches; }

void Input::BeginFrame() {
  auto& state = Current();
  state.down.reset();
  state.up.reset();
  state.mouseDown.reset();
  state.mouseUp.reset();
  state.scroll = {};
  state.typed.clear();
  // Finished touches go before the rest become stationary. In the other order the phase that marks
  // them would be overwritten and they would stay in the list.
  std::erase_if(state.touches, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (auto& touch : state.touches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = {};
  }
}

void Input::PressKey(KeyCode key) {
  if (!ValidKey(key)) return;
  auto& state = Current();
  if (state.held[KeyIndex(key)]) return;  // auto-repeat is not a new press
  state.held.set(KeyIndex(key));
  state.down.set(KeyIndex(key));
}

void Input::ReleaseKey(KeyCode key) {
  if (!ValidKey(key)) return;
  auto& state = Current();
  // A release without a recorded press gives no up edge, for instance when Reset ran while the key
  // was down.
  if (!state.held[KeyIndex(key)]) return;
  state.held.reset(KeyIndex(key));
  state.up.set(KeyIndex(key));
}

void Input::MoveMouse(Vector2 position) { Current().mouse = position; }

void Input::PressMouse(int button) {
  if (!ValidButton(button)) return;
  auto& state = Current();
  if (state.mouseHeld[button]) return;
  state.mouseHeld.set(button);
  state.mouseDown.set(button);
}

void Input::ReleaseMouse(int button) {
  if (!ValidButton(button)) return;
  auto& state = Current();
  if (!state.mouseHeld[button]) return;
  state.mouseHeld.reset(button);
  state.mouseUp.set(button);
}

void Input::ScrollMouse(Vector2 delta) { Current().scroll += delta; }

void Input::TypeText(std::string_view text) { Current().typed += text; }

// Finished touches are skipped, so a finger that lifts and lands again within one frame gets a
// second entry beside its ended one. The pointer is good only until the list changes.
Touch* Input::FindTouch(int fingerId) {
  auto& touches = Current().touches;
  auto it = std::find_if(touches.begin(), touches.end(), [fingerId](const Touch& touch) {
    return touch.fingerId == fingerId && touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
  });
  return it == touches.end() ? nullptr : &*it;
}

void Input::TouchBegan(int fingerId, Vector2 position) {
  if (FindTouch(fingerId) != nullptr) return TouchMoved(fingerId, position);
  Current().touches.push_back(Touch{fingerId, position, {}, TouchPhase::Began});
}

void Input::TouchMoved(int fingerId, Vector2 position) {
  Touch* touch = FindTouch(fingerId);
  if (touch == nullptr) return;
  // Several moves in one frame add up: from x = 10 to 14 and then 20 gives 4 + 6 = 10. BeginFrame
  // sets the sum back to zero.
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  // A touch that began this frame reports Began until the next frame, however it moved.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

void Input::TouchEnded(int fingerId, Vector2 position) {
  Touch* touch = FindTouch(fingerId);
  if (touch == nullptr) return;
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  touch->phase = TouchPhase::Ended;
}

void Input::TouchCanceled(int fingerId) {
  // No position comes with a cancel, so the touch keeps its last position and this frame's
  // movement.
  if (Touch* touch = FindTouch(fingerId)) touch->phase = TouchPhase::Canceled;
}

// The mouse position is reset as well, and touches vanish without reporting Ended or Canceled.
void Input::Reset() { Current() = State{}; }

}  // namespace Engine
