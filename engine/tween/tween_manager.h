#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/event.h"

namespace Engine {

class World;
class Object;

namespace detail {
class TweenCore;
}

// Steps the tweens of one world in its frame loop's animation phase, in the order they were made.
// Reached through Tweens; one per world (PerWorld).
class TweenManager {
 public:
  explicit TweenManager(World& world);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current world's manager, made (and hooked into its frame loop) on first use.
  static TweenManager& Current();

  void Add(std::shared_ptr<detail::TweenCore> tween);

  // Top-level tweens whose target is the object or one of its components. Return how many.
  int Kill(const Object& target, bool complete);
  int Complete(const Object& target);
  int Pause(const Object& target);
  int Play(const Object& target);
  int KillAll(bool complete);

  // Live top-level tweens (killed ones and those inside sequences are not counted).
  std::size_t ActiveCount() const;
  std::size_t PlayingCount() const;

 private:
  void Update();
  void Compact();
  template <typename F>
  int ForTarget(const Object& target, F&& action);

  World& world_;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  Connection hook_;
  int updating_ = 0;
};

}  // namespace Engine
