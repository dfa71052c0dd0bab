/*
 * Keeps the entries of a timeline sorted by start time and moves them to match a timeline
 * position. Insertion is allowed only before the sequence begins and lengthens duration as needed.
 * After that the base class calls ApplyPass, which eases the time and lets Place compare each
 * entry's new position with the one it remembers. RewindPass makes entries playable again for the
 * next loop, and Release ends the child tweens with the sequence.
 */
#include "engine/tween/sequence_core.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"

namespace Engine::detail {

namespace {
constexpr double kTolerance = 1e-6;
constexpr const char* kRefusedPrefix = "Sequence: ";
constexpr const char* kStarted = " refused: the sequence has already begun or was killed";
constexpr const char* kNotFresh = "a tween that already ran, was killed or sits in a sequence cannot be added";
constexpr const char* kEndless = "a tween with endless loops cannot be added";
constexpr const char* kSelf = "a sequence cannot be added to itself";
constexpr const char* kNegative = " refused: a time before the start of the sequence";

void Refuse(const std::string& reason) { Console::Error(kRefusedPrefix + reason); }
}  // namespace

// An ease works on the timeline as a whole, so any but the linear one shifts when the entries are
// reached.
SequenceCore::SequenceCore() { ease = Ease::Linear; }

bool SequenceCore::CanChange(const char* what) const {
  if (!Locked()) return true;
  Refuse(std::string(what) + kStarted);
  return false;
}

bool SequenceCore::Insert(double start, const std::shared_ptr<TweenCore>& tween) {
  if (!CanChange("adding a tween")) return false;
  if (!tween) return false;
  if (tween.get() == this) {
    Refuse(kSelf);
    return false;
  }
  if (start < 0.0) {
    Refuse(std::string("adding a tween") + kNegative);
    return false;
  }
  // The elapsed test catches a tween still waiting in its delay, which has moved but not started
  // up.
  if (tween->nested || !tween->active || tween->startedUp || tween->elapsed > 0.0) {
    Refuse(kNotFresh);
    return false;
  }
  // Its infinite length would make the timeline infinite too.
  if (tween->Endless()) {
    Refuse(kEndless);
    return false;
  }
  // From here on the handle's timing and playback calls are refused; a child sequence also becomes
  // locked.
  tween->nested = true;
  // The full length counts delay and loops: a tween with a 0.5 s delay and two loops of 1 s,
  // placed at 1, ends at 3.5.
  duration = static_cast<float>(std::max<double>(duration, start + tween->FullDuration()));
  lastStart_ = start;
  Add(Entry{start, tween, nullptr});
  return true;
}

bool SequenceCore::InsertCallback(double start, std::function<void()> callback) {
  if (!CanChange("adding a callback")) return false;
  if (start < 0.0) {
    Refuse(std::string("adding a callback") + kNegative);
    return false;
  }
  duration = static_cast<float>(std::max<double>(duration, start));
  lastStart_ = start;
  Add(Entry{start, nullptr, std::move(callback)});
  return true;
}

bool SequenceCore::Extend(double end) {
  if (!CanChange("adding an interval")) return false;
  // Taken before the timeline grows, so Join after an interval starts with it: extending from 2 to
  // 3 gives a last start of 2.
  lastStart_ = duration;
  duration = static_cast<float>(std::max<double>(duration, end));
  return true;
}

void SequenceCore::Add(Entry entry) {
  // The upper bound lies behind entries with an equal start, which keeps them in the order they
  // were added.
  auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                             [](double start, const Entry& e) { return start < e.start; });
  entries_.insert(at, std::move(entry));
}

bool SequenceCore::TargetDestroyed() const {
  if (TweenCore::TargetDestroyed()) return true;
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const Entry& e) { return e.tween && e.tween->TargetDestroyed(); });
}

void SequenceCore::Place(Entry& entry, double to, bool callbacks) {
  if (!entry.tween) {
    // Going back past a callback only resets its phase, so it can fire on the next way forward.
    const Phase desired = to + kTolerance >= entry.start ? Phase::Done : Phase::NotReached;
    if (desired == entry.phase) return;
    entry.phase = desired;
    if (desired == Phase::Done && callbacks && entry.callback) {
      auto call = entry.callback;
      CallGuarded(call);
    }
    return;
  }
  // For a start of 1 and a length of 2, time 0.5 is not reached, 1.5 runs at local time 0.5, and 3
  // is done at local time 2. An entry without length goes straight to done.
  const double full = entry.tween->FullDuration();
  Phase desired = Phase::Running;
  double local = to - entry.start;
  if (to + kTolerance < entry.start) {
    desired = Phase::NotReached;
    local = 0.0;
  } else if (to >= entry.start + full - kTolerance) {
    desired = Phase::Done;
    local = full;
  }
  // Leaves an unreached child alone, so that its start value is not read early, and does not apply
  // a finished one again.
  if (desired == entry.phase && local == entry.local) return;
  entry.phase = desired;
  entry.local = local;
  // A local copy: a callback of the child may kill this sequence, which clears the entries.
  auto tween = entry.tween;
  if (desired == Phase::NotReached) {
    tween->ResetToStart(true);
  } else {
    tween->Goto(local, callbacks);
  }
}

// Only the target time decides where entries go; the start time just gives the direction. Going
// back visits the latest start first. A callback may kill the sequence, so active is tested before
// each entry.
void SequenceCore::ApplyPass(double from, double to, bool, bool callbacks) {
  from = duration * static_cast<double>(EasedFraction(from));
  to = duration * static_cast<double>(EasedFraction(to));
  if (to >= from) {
    for (std::size_t i = 0; i < entries_.size() && active; ++i) Place(entries_[i], to, callbacks);
  } else {
    for (std::size_t i = entries_.size(); i > 0 && active; --i) Place(entries_[i - 1], to, callbacks);
  }
}

void SequenceCore::RewindPass(bool) {
  // Latest first, so that of two entries on one value the earliest start value is what remains.
  for (std::size_t i = entries_.size(); i > 0 && active; --i) {
    auto& entry = entries_[i - 1];
    if (entry.phase == Phase::NotReached) continue;
    entry.phase = Phase::NotReached;
    entry.local = 0.0;
    if (auto tween = entry.tween) tween->ResetToStart(true);
  }
}

void SequenceCore::Release() {
  TweenCore::Release();
  // The list is emptied before the children are ended. Their handles cannot kill them while
  // nested, so it is done here, without their onKill.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& entry : entries) {
    if (entry.tween) entry.tween->KillSilently();
  }
}

}  // namespace Engine::detail
