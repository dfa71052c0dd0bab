/*
 * Keeps one world's tweens in a list of shared pointers and moves them forward from the frame
 * loop's animation hook. Each frame walks the list by index, sends running tweens to a later
 * elapsed time, then drops those that were killed or taken over by a sequence. The calls by target
 * and KillAll walk a copy of the list instead. Each of these walks raises updating_, and Compact
 * erases nothing until the outermost one ends, so callbacks may call back into the manager.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/scene/world.h"
#include "engine/tween/tween_core.h"

namespace Engine {

TweenManager::TweenManager(World& world) : world_(world) {
  hook_ = world.Loop().AnimationHook.Connect([this] { Update(); });
}

TweenManager::~TweenManager() {
  // Break the cycles that handles captured in callbacks may form.
  auto tweens = std::move(tweens_);
  for (auto& tween : tweens) tween->KillSilently();
}

TweenManager& TweenManager::Current() { return World::Current().Extension<TweenManager>(); }

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void TweenManager::Update() {
  const auto& clocks = world_.Clocks();
  ++updating_;
  // Tweens made during this walk wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer, not a reference: a callback may add a tween and reallocate the vector
    // during Goto.
    auto tween = tweens_[i];
    if (!tween->active || tween->nested) continue;
    // Tested before the playing and complete flags, so a paused or finished tween also goes once
    // its target is destroyed.
    if (tween->TargetDestroyed()) {
      tween->KillSilently();
      continue;
    }
    if (!tween->playing || tween->complete) continue;
    const double delta = tween->unscaledTime ? clocks.unscaledDeltaTime : clocks.deltaTime;
    CallGuarded([&] { tween->Goto(tween->elapsed + delta, true); });
  }
  --updating_;
  Compact();
}

void TweenManager::Compact() {
  // A Kill from a callback during Update gets here with updating_ still at 1 and leaves the
  // erasing to Update's own call.
  if (updating_ > 0) return;
  std::erase_if(tweens_, [](const auto& tween) { return !tween->active || tween->nested; });
}

template <typename F>
int TweenManager::ForTarget(const Object& target, F&& action) {
  ++updating_;
  int count = 0;
  // Over a copy: the actions fire callbacks that may make or kill tweens.
  const auto tweens = tweens_;
  for (const auto& tween : tweens) {
    // Tested at its turn, not when the copy is made: an earlier action may have killed this tween
    // or nested it in a sequence.
    if (!tween->active || tween->nested || !tween->IsTargetOrPartOf(target)) continue;
    action(*tween);
    ++count;
  }
  --updating_;
  Compact();
  return count;
}

int TweenManager::Kill(const Object& target, bool complete) {
  return ForTarget(target, [complete](detail::TweenCore& tween) { tween.Kill(complete); });
}

int TweenManager::Complete(const Object& target) {
  return ForTarget(target, [](detail::TweenCore& tween) { tween.CompleteNow(); });
}

int TweenManager::Pause(const Object& target) {
  return ForTarget(target, [](detail::TweenCore& tween) { tween.playing = false; });
}

int TweenManager::Play(const Object& target) {
  return ForTarget(target, [](detail::TweenCore& tween) {
    // A completed tween is left as it is but still counts in the returned number.
    if (!tween.complete) tween.playing = true;
  });
}

int TweenManager::KillAll(bool complete) {
  ++updating_;
  const auto tweens = tweens_;
  int count = 0;
  for (const auto& tween : tweens) {
    if (!tween->active || tween->nested) continue;
    tween->Kill(complete);
    ++count;
  }
  --updating_;
  Compact();
  return count;
}

// Has to filter, because killed and nested tweens stay in the list until the next Compact.
std::size_t TweenManager::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->active && !t->nested; }));
}

std::size_t TweenManager::PlayingCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
    return t->active && !t->nested && t->playing && !t->complete;
  }));
}

}  // namespace Engine
