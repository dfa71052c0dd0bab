#pragma once

namespace Game::Player {

// The duel's reading of the player's finger: the primary mouse button or any touch, and for the
// boost also the space key, so the desktop game plays with a keyboard.
struct PointerInput {
  // A press of the mouse button or a touch that began in this frame.
  static bool PressStarted();
  // The mouse button or a touch is down, or the space key.
  static bool BoostHeld();
  // The mouse button, a touch or the space key was let go in this frame.
  static bool BoostReleased();
  // The mouse, or a finger now on the screen, is over an interface element (as the event system
  // last saw it); false without an event system.
  static bool IsOverInterface();
};

}  // namespace Game::Player
