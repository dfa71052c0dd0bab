#pragma once

#include <cstddef>

namespace Engine {

class Object;

// The tweens of the current world as a whole. Every world has its own set, stepped in the frame
// loop's animation phase (docs/engine-tweens.md has the order of things).
class Tweens {
 public:
  // Hooks the current world's tweens into its frame loop. Making a tween does so too; calling this
  // at start-up just makes the moment explicit. Safe to call again.
  static void Init();

  // Tweens whose target is the object or one of its components; tweens inside sequences are driven
  // by their sequence and not reached. Each returns how many tweens it touched.
  static int Kill(const Object& target, bool complete = false);
  static int Complete(const Object& target);
  static int Pause(const Object& target);
  static int Play(const Object& target);
  static int KillAll(bool complete = false);

  // Live tweens and sequences of the current world, and those of them playing.
  static std::size_t ActiveCount();
  static std::size_t PlayingCount();
};

}  // namespace Engine
