/*
 * Builds a timeline through a chainable handle. The calls that add a tween end in Place, while the
 * interval and callback calls go straight to the shared core. On an empty handle they do nothing,
 * and a refused entry does not break the chain, which goes on without it.
 */
#include "engine/tween/sequence.h"

#include "engine/tween/sequence_core.h"
#include "engine/tween/tween_manager.h"

namespace Engine {

namespace {
// The cast is unchecked: it relies on core_ holding the SequenceCore that Create put there.
detail::SequenceCore* Timeline(const std::shared_ptr<detail::TweenCore>& core) {
  return static_cast<detail::SequenceCore*>(core.get());
}
}  // namespace

Sequence Sequence::Create() {
  auto core = std::make_shared<detail::SequenceCore>();
  TweenManager::Current().Add(core);
  return Sequence(core);
}

Sequence& Sequence::Place(double at, const std::shared_ptr<detail::TweenCore>& tween) {
  if (core_ && tween) Timeline(core_)->Insert(at, tween);
  return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Place(core_ ? Timeline(core_)->End() : 0.0, tween.core_); }
Sequence& Sequence::Append(const Sequence& sequence) { return Append(sequence.AsTween()); }

// Joining again lands on the same start, because Insert records the start it was given.
Sequence& Sequence::Join(const Tween& tween) { return Place(core_ ? Timeline(core_)->LastStart() : 0.0, tween.core_); }
Sequence& Sequence::Join(const Sequence& sequence) { return Join(sequence.AsTween()); }

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) { return Place(atSeconds, tween.core_); }
Sequence& Sequence::Insert(float atSeconds, const Sequence& sequence) { return Insert(atSeconds, sequence.AsTween()); }

Sequence& Sequence::AppendInterval(float seconds) {
  // A negative interval counts as zero, but Extend still moves the last start to the end.
  if (core_) Timeline(core_)->Extend(Timeline(core_)->End() + static_cast<double>(seconds > 0.0f ? seconds : 0.0f));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (core_) Timeline(core_)->InsertCallback(Timeline(core_)->End(), std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (core_) Timeline(core_)->InsertCallback(atSeconds, std::move(callback));
  return *this;
}

}  // namespace Engine
