#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace Engine::detail {

// A timeline of tweens and callbacks. Each entry remembers where the timeline last put it, so a
// step touches only the entries whose place changed, and a callback fires when the timeline passes
// it going forward.
class SequenceCore final : public TweenCore {
 public:
  SequenceCore();

  // Places a fresh, unstarted top-level tween at `start` seconds. False (with an error log) when the
  // tween cannot join: it already ran, sits in another sequence, was killed, loops without end, or
  // this sequence has begun.
  bool Insert(double start, const std::shared_ptr<TweenCore>& tween);
  bool InsertCallback(double start, std::function<void()> callback);
  // Lengthens the timeline to at least `end` seconds.
  bool Extend(double end);
  bool Locked() const { return startedUp || nested || !active; }

  // Where Append puts the next entry, and where Join puts one.
  double End() const { return duration; }
  double LastStart() const { return lastStart_; }

  bool TargetDestroyed() const override;

 protected:
  void ApplyPass(double from, double to, bool passStart, bool callbacks) override;
  void RewindPass(bool callbacks) override;
  void Release() override;

 private:
  enum class Phase { NotReached, Running, Done };
  struct Entry {
    double start = 0.0;
    std::shared_ptr<TweenCore> tween;  // empty for a callback
    std::function<void()> callback;
    Phase phase = Phase::NotReached;
    double local = 0.0;
  };

  bool CanChange(const char* what) const;
  void Add(Entry entry);
  void Place(Entry& entry, double to, bool callbacks);

  std::vector<Entry> entries_;  // by start time; entries with one start keep the order they came in
  double lastStart_ = 0.0;
};

}  // namespace Engine::detail
