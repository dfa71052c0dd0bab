#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"

namespace Engine {

enum class LoopType {
  Restart,  // every loop runs from the start to the end
  Yoyo,     // every other loop runs backwards, from the end to the start
};

namespace detail {

// The state one tween or sequence shares with every handle to it. Handles keep it alive, so a handle
// to a killed tween is still safe to call (it does nothing).
//
// Time is kept as `elapsed`, the seconds since the tween began including its delay, and every move
// is a Goto to a new elapsed time; stepping, completing, rewinding and a sequence driving its
// children are all Gotos, so they share one set of rules for loops and callbacks.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Delay plus every loop; infinity for endless loops.
  double FullDuration() const;
  bool Endless() const { return loops < 0; }
  // Whether the target, or the target of anything nested, was destroyed.
  virtual bool TargetDestroyed() const;
  bool IsTargetOrPartOf(const Object& object) const;

  // Moves to `position` (seconds since the start, delay included). Forward moves fire the callbacks
  // they pass; backward moves only OnUpdate. With forceComplete the tween completes wherever it lands.
  void Goto(double position, bool callbacks, bool forceComplete = false);
  // Jumps to the end (of the loop in progress for endless loops) and completes.
  void CompleteNow();
  // Back to the state before it began: start values shown again, OnStart armed again.
  void ResetToStart(bool includeDelay);
  void Kill(bool complete);
  // Ends the tween without a single callback: its target is gone, and so may be what they touch.
  void KillSilently();

  // Settings.
  float delay = 0.0f;
  float duration = 0.0f;  // of one loop
  int loops = 1;          // -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = Easing::kDefault;
  std::optional<AnimationCurve> curve;
  float overshoot = Easing::kDefaultOvershoot;
  float period = 0.0f;
  bool unscaledTime = false;
  bool autoKill = true;
  bool relative = false;
  bool hasTarget = false;
  ObjectHandle target;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool active = true;
  bool playing = true;
  bool complete = false;
  bool nested = false;     // driven by a sequence, not by the manager
  bool startedUp = false;  // start values captured
  bool startFired = false;
  double elapsed = 0.0;
  int completedLoops = 0;

 protected:
  // Captures what the tween starts from, the first time it begins.
  virtual void Startup() {}
  // Shows the tween's timeline between two positions of one pass, in [0, duration], after loop
  // direction; `passStart` is true when the pass begins at `from`.
  virtual void ApplyPass(double from, double to, bool passStart, bool callbacks) = 0;
  // Called before a Restart loop begins again from its start.
  virtual void RewindPass(bool callbacks) {}
  // Lets go of everything the callbacks and setters hold, so handles captured in them cannot keep
  // one another alive.
  virtual void Release();

  float EasedFraction(double position) const;

 private:
  int LoopOf(double time) const;
  void ApplyLoop(int loop, double from, double to, bool passStart, bool callbacks);
  void Fire(const std::function<void()>& callback, bool callbacks);
  void FinishStep(int stepsCompleted, bool callbacks, bool forceComplete);
};

}  // namespace detail
}  // namespace Engine
