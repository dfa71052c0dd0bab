/*
 * Moves a tween to an absolute time and works out from it which loops to show and which callbacks
 * to fire. Goto does the main work: it starts the tween up once the delay has passed, sends the
 * crossed loops through ApplyLoop to the virtual ApplyPass, and ends in FinishStep. The elapsed
 * time counts delay and loops together. Callbacks may kill the tween, so active is tested again
 * after steps that can run them.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/console.h"
#include "engine/scene/component.h"

namespace Engine::detail {

namespace {
// Durations are floats and frame deltas doubles: a sum of deltas that lands within a microsecond
// of a boundary counts as on it, so a 0.3 s fade stepped at 0.1 s ends on its third frame.
constexpr double kTolerance = 1e-6;
// A step that passes many whole loops shows only the last two; the ones between are counted.
constexpr int kLoopsShownPerStep = 2;
}  // namespace

// A delay of 1 and three loops of 2 s give 7.
double TweenCore::FullDuration() const {
  if (Endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(loops) * std::max(0.0f, duration);
}

bool TweenCore::TargetDestroyed() const { return hasTarget && !Object::IsAlive(target); }

// Also matches the game object that owns a targeted component, but not a component whose game
// object is the target.
bool TweenCore::IsTargetOrPartOf(const Object& object) const {
  if (!hasTarget) return false;
  if (target == object.Handle()) return true;
  const auto* component = dynamic_cast<const Component*>(Object::Resolve(target));
  return component != nullptr && static_cast<const Object*>(&component->GameObject()) == &object;
}

int TweenCore::LoopOf(double time) const {
  if (duration <= 0.0f || time <= 0.0) return 0;
  // A boundary belongs to the loop it ends: with a duration of 2, time 4 is in loop 1 and time 4.5
  // in loop 2.
  int loop = static_cast<int>(std::ceil(time / duration - kTolerance / duration)) - 1;
  loop = std::max(loop, 0);
  if (!Endless()) loop = std::min(loop, loops - 1);
  return loop;
}

float TweenCore::EasedFraction(double position) const {
  if (duration <= 0.0f) return 1.0f;
  const float fraction = static_cast<float>(std::clamp(position / duration, 0.0, 1.0));
  if (curve) {
    const auto& keys = curve->Keys();
    // With the last key at 2, a fraction of 0.5 reads the curve at 1.
    const float span = keys.empty() ? 1.0f : keys.back().time;
    return curve->Evaluate(span > 0.0f ? fraction * span : fraction);
  }
  return Easing::Evaluate(ease, fraction, overshoot, period);
}

void TweenCore::Fire(const std::function<void()>& callback, bool callbacks) {
  if (!callbacks || !callback) return;
  // A copy: the callback may kill this tween, which lets go of the original.
  auto call = callback;
  CallGuarded(call);
}

void TweenCore::ApplyLoop(int loop, double from, double to, bool passStart, bool callbacks) {
  // Odd yoyo loops are mirrored: with a duration of 2, the pass from 0.5 to 1.5 becomes 1.5 to
  // 0.5.
  if (loopType == LoopType::Yoyo && loop % 2 == 1) {
    from = duration - from;
    to = duration - to;
  }
  ApplyPass(from, to, passStart, callbacks);
}

void TweenCore::Goto(double position, bool callbacks, bool forceComplete) {
  if (!active) return;
  const double full = FullDuration();
  position = std::clamp(position, 0.0, full);
  // Snapped to the exact end, because FinishStep compares without tolerance.
  if (!Endless() && position >= full - kTolerance) position = full;
  const double previous = elapsed;
  elapsed = position;

  const bool inDelay = position + kTolerance < delay;
  // Nothing has been shown yet. A tween already started up goes on instead, to show its start
  // value again.
  if (inDelay && !startedUp) return;
  bool passStart = false;
  if (!inDelay) {
    if (!startedUp) {
      startedUp = true;
      Startup();
    }
    // Kept apart from startedUp: a reset clears only this flag, so onStart fires again while the
    // start value is not read anew.
    if (!startFired) {
      startFired = true;
      passStart = true;
      Fire(onStart, callbacks);
      if (!active) return;
    }
  }

  if (duration <= 0.0f) {
    // Every loop of an instant tween runs at once.
    ApplyPass(0.0, 0.0, true, callbacks);
    if (!active) return;
    int steps = 0;
    if (!inDelay) {
      // Counts only the loops still open, so a repeated call does not report them twice.
      steps = Endless() ? 1 : loops - completedLoops;
      completedLoops = Endless() ? completedLoops + 1 : loops;
    }
    FinishStep(steps, callbacks, forceComplete);
    return;
  }

  const double d = duration;
  auto positionIn = [d](double time, int loop) {
    double p = std::clamp(time - loop * d, 0.0, d);
    if (p >= d - kTolerance) p = d;
    return p;
  };
  const double tPrev = std::max(previous - delay, 0.0);
  const double tNew = inDelay ? 0.0 : std::max(position - delay, 0.0);
  const int first = LoopOf(tPrev);
  const int last = LoopOf(tNew);
  int steps = 0;
  if (tNew >= tPrev) {
    for (int loop = first; loop <= last; ++loop) {
      // Going from loop 0 to loop 9 shows 0, 8 and 9; the seven between are added to the count.
      if (loop > first && loop < last - (kLoopsShownPerStep - 1)) {
        const int skipTo = last - (kLoopsShownPerStep - 1);
        steps += skipTo - loop;
        completedLoops = skipTo;
        loop = skipTo;
      }
      const double from = loop == first ? positionIn(tPrev, loop) : 0.0;
      const double to = loop == last ? positionIn(tNew, loop) : d;
      // Lets a sequence play its entries and callbacks again. Yoyo needs no rewind, as it runs
      // back by itself.
      if (loop != first && loopType == LoopType::Restart) RewindPass(callbacks);
      ApplyLoop(loop, from, to, loop == first ? passStart : true, callbacks);
      if (!active) return;
      // A step that begins on a boundary visits the finished loop again; the second test keeps it
      // from being counted twice.
      if (to >= d && completedLoops <= loop) {
        completedLoops = loop + 1;
        ++steps;
      }
    }
  } else {
    for (int loop = first; loop >= last; --loop) {
      const double from = loop == first ? positionIn(tPrev, loop) : d;
      const double to = loop == last ? positionIn(tNew, loop) : 0.0;
      ApplyLoop(loop, from, to, false, callbacks);
      if (!active) return;
    }
    // Going back to exactly 2 with a duration of 2 still counts loop 0 as completed.
    completedLoops = last + (positionIn(tNew, last) >= d ? 1 : 0);
    complete = false;
  }
  FinishStep(steps, callbacks, forceComplete);
}

void TweenCore::FinishStep(int stepsCompleted, bool callbacks, bool forceComplete) {
  Fire(onUpdate, callbacks);
  for (int i = 0; i < stepsCompleted && active; ++i) Fire(onStepComplete, callbacks);
  if (!active) return;
  const bool reachedEnd = !Endless() && elapsed >= FullDuration();
  // An endless tween cannot reach its end, so only forceComplete completes it.
  if ((reachedEnd || forceComplete) && !complete) {
    complete = true;
    playing = false;
    Fire(onComplete, callbacks);
    // A nested tween stays alive, so that its parent can loop or rewind it.
    if (active && autoKill && !nested) Kill(false);
  }
}

void TweenCore::CompleteNow() {
  if (!active || complete) return;
  if (!Endless()) {
    Goto(FullDuration(), true, true);
    return;
  }
  const double time = std::max(elapsed - delay, 0.0);
  // With a delay of 1, a duration of 2 and 4 elapsed, loop 1 is in progress and ends at 5.
  const double end = delay + static_cast<double>(LoopOf(time) + 1) * std::max(0.0f, duration);
  Goto(end, true, true);
}

void TweenCore::ResetToStart(bool includeDelay) {
  if (!active) return;
  // Walks back without callbacks to show the start value; before startup there is none to show.
  if (startedUp) Goto(0.0, false);
  RewindPass(false);
  elapsed = includeDelay ? 0.0 : delay;
  startFired = false;
  complete = false;
  completedLoops = 0;
}

void TweenCore::Kill(bool completeFirst) {
  if (!active) return;
  if (completeFirst) CompleteNow();
  // Completing may already have killed the tween through autoKill, and onKill must not fire twice.
  if (!active) return;
  // Cleared before onKill, so a Kill from inside it returns at once. Release comes last because it
  // drops onKill itself.
  active = false;
  playing = false;
  Fire(onKill, true);
  Release();
}

void TweenCore::KillSilently() {
  if (!active) return;
  active = false;
  playing = false;
  Release();
}

// Frees what the callbacks captured, even while handles still hold the core.
void TweenCore::Release() {
  onStart = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
}

}  // namespace Engine::detail
