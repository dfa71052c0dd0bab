#pragma once

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/math/vector.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{};       // screen pixels, origin bottom left
  Vector2 deltaPosition{};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The input state of the current frame: keys, mouse buttons and touches, each with "held" and the
// edges "down"/"up" of this frame. Main thread only.
//
// Whoever owns the device (the window, or a test) feeds it: BeginFrame() once at the start of each
// frame turns the last frame's edges into held state (a touch that moved or began becomes
// stationary, an ended or canceled one goes away), then the Press/Release/Move/Touch calls record
// this frame's events. A press and a release in one frame give both edges and leave the key up; a
// touch that begins and ends in one frame reads as Ended.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Whether any key or mouse button is held / went down this frame; a touch counts as held.
  static bool AnyKey();
  static bool AnyKeyDown();

  // Buttons: 0 primary, 1 secondary, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom left; z is always 0.
  static Vector3 MousePosition();
  // Wheel movement this frame; y positive scrolls up.
  static Vector2 MouseScrollDelta();
  // Text typed this frame, UTF-8; a backspace is '\b', enter '\n'.
  static const std::string& InputString();

  static int TouchCount();
  // The touch at index (0 to TouchCount() - 1), in the order the fingers went down. An index out of
  // range is a programming error and throws.
  static Touch GetTouch(int index);
  static std::span<const Touch> Touches();

  // --- Feeding ---
  static void BeginFrame();
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  static void MoveMouse(Vector2 position);
  static void PressMouse(int button);
  static void ReleaseMouse(int button);
  static void ScrollMouse(Vector2 delta);
  static void TypeText(std::string_view text);
  // A finger that is already down begins again only after it ended; a second begin is a move.
  static void TouchBegan(int fingerId, Vector2 position);
  static void TouchMoved(int fingerId, Vector2 position);
  static void TouchEnded(int fingerId, Vector2 position);
  static void TouchCanceled(int fingerId);
  // Everything released and forgotten, without edges; also when the run ends (RunState).
  static void Reset();

  static constexpr int kMouseButtons = 3;

 private:
  static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
  struct State {
    std::bitset<kKeys> held, down, up;
    std::bitset<kMouseButtons> mouseHeld, mouseDown, mouseUp;
    Vector2 mouse{};
    Vector2 scroll{};
    std::string typed;
    std::vector<Touch> touches;
  };
  static State& Current();
  static Touch* FindTouch(int fingerId);
};

}  // namespace Engine
