#pragma once

#include <functional>
#include <memory>

#include "engine/math/animation_curve.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

namespace Engine {

class Object;

// What every tween handle offers, tweens and sequences alike. Setters return the handle so they
// chain: Tween::To(...).SetEase(Ease::InSine).SetLoops(2, LoopType::Yoyo).OnComplete(done).
//
// A handle is a cheap value; copies name the same tween. An empty handle, or one whose tween was
// killed, ignores every call and reads as inactive. Timing (delay, loops) is fixed once a tween is
// inside a sequence or, for a sequence, once it has begun.
template <typename Self>
class TweenControl {
 public:
  // Elastic reads overshootOrAmplitude as its amplitude and period as its swing.
  Self& SetEase(Ease ease, float overshootOrAmplitude = Easing::kDefaultOvershoot, float period = 0.0f);
  // The curve's time from 0 to its last key is stretched over the duration.
  Self& SetEase(const AnimationCurve& curve);
  // Seconds before the first loop begins; only once, not before every loop.
  Self& SetDelay(float seconds);
  // loops -1 runs without end; 0 reads as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: the unscaled clock, unaffected by the time scale (pauses, slow motion).
  Self& SetUpdate(bool unscaledTime);
  // Ties the tween to an object: when the object is destroyed the tween ends without callbacks,
  // and Tweens::Kill(object) reaches it.
  Self& SetTarget(const Object& target);
  // false keeps a completed tween alive, so it can be restarted or rewound.
  Self& SetAutoKill(bool autoKill);
  // The end value is read as an offset from the start value.
  Self& SetRelative(bool relative = true);

  // OnStart: the first time it runs after its delay (again after a restart or rewind).
  // OnUpdate: after every step. OnStepComplete: each loop's end. OnComplete: the end of the last
  // loop. OnKill: when it is killed, also by completing (not when its target was destroyed).
  Self& OnStart(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnStepComplete(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  void Play();
  void Pause();
  void TogglePause();
  // From the beginning (with its delay unless told otherwise), playing.
  void Restart(bool includeDelay = true);
  // Back to the beginning, paused; the start values are shown again.
  void Rewind(bool includeDelay = true);
  // Jumps to the end and fires OnComplete; endless loops end at the end of the loop in progress.
  void Complete();
  void Kill(bool complete = false);
  // Moves to a time in seconds (delay excluded, loops included).
  void Goto(float seconds, bool andPlay = false);

  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played, delay excluded; of every loop or of the loop in progress.
  float Elapsed(bool includeLoops = true) const;
  // Of every loop (infinity when endless) or of one.
  float Duration(bool includeLoops = true) const;
  // Elapsed over duration in [0, 1]; of the loop in progress for endless tweens.
  float Progress() const;
  int CompletedLoops() const;
  int Loops() const;
  float Delay() const;

  bool Same(const TweenControl& other) const { return core_ == other.core_; }

 protected:
  TweenControl() = default;
  explicit TweenControl(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  bool CanTime() const;
  Self& This() { return static_cast<Self&>(*this); }

  std::shared_ptr<detail::TweenCore> core_;

  template <typename>
  friend class TweenControl;
  friend class Sequence;
};

}  // namespace Engine
