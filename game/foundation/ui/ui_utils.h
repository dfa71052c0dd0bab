#pragma once

// Small questions about the interface that game code asks.
class UIUtils {
 public:
  // Whether the pointer (the first touch on a touch screen, else the mouse) is over anything an
  // interface raycaster hits. False without an event system.
  static bool IsPointerOverUiObject();
};
