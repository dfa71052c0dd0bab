#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace Engine {

// A timeline of tweens, intervals and callbacks that plays as one tween: it loops, pauses, completes
// and is killed as a whole. Build it before its first frame; entries added after it began are
// refused with an error log. A tween put into a sequence is driven by it alone and reads its start
// value when the timeline first reaches it, so two appended moves of one transform run one after the
// other. Where entries overlap, the later-placed one is applied last. Sequences run linear unless
// eased.
class Sequence : public TweenControl<Sequence> {
 public:
  Sequence() = default;
  static Sequence Create();

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence);
  // At the start of the entry added last by Append, Join or Insert (or of the last interval or
  // callback appended).
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence);
  // At a time in seconds from the start; the timeline grows to hold it.
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& Insert(float atSeconds, const Sequence& sequence);
  Sequence& AppendInterval(float seconds);
  // Called when the timeline passes the point going forward: once per pass, also in loops.
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

  Tween AsTween() const { return Tween(core_); }

 private:
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : TweenControl<Sequence>(std::move(core)) {}
  Sequence& Place(double at, const std::shared_ptr<detail::TweenCore>& tween);
};

}  // namespace Engine
