#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

struct WindowEvent;

// Turns window events into the input state, the screen size and the application's focus, pause and
// quit state, once a frame for every event the window reports.
//
// The game was made for touch screens, so its touches come from both devices: a touch screen's
// fingers are touches, and so is the mouse while its primary button is held (besides being the
// mouse). The mouse events the system makes from a finger move only the mouse, since the finger is
// a touch already. Touches get the smallest free finger id, as a phone gives them.
class WindowInput {
 public:
  void Apply(const WindowEvent& event);

 private:
  // The mouse's key in the table of fingers down; device finger ids are never negative.
  static constexpr std::int64_t kMouseFinger = -1;

  void FingerDown(std::int64_t deviceFinger, float x, float y);
  void FingerMove(std::int64_t deviceFinger, float x, float y);
  void FingerUp(std::int64_t deviceFinger, float x, float y);
  // Releases (with their edges) every key, button and finger held: what happens to them while
  // another window has the focus never reaches this one.
  void Forget();

  struct Finger {
    std::int64_t device;
    int id;
  };
  std::vector<Finger> fingers_;
};

}  // namespace Engine
