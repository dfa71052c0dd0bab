/*
 * Carries out the handle calls that tweens and sequences share, by changing settings on the common
 * TweenCore or steering it through Goto, ResetToStart, CompleteNow and Kill. An empty handle is
 * ignored or reads as zero or false. Playback and timing calls also leave nested tweens alone,
 * because the parent sequence drives them.
 */
#include "engine/tween/tween_control.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/console.h"
#include "engine/core/object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace Engine {

namespace {
constexpr const char* kNestedTiming = "Tween: the timing of a tween inside a sequence cannot change";
}  // namespace

// A nested tween keeps its timing because its parent took the full length into account on
// insertion. Only that case warns; an empty or killed handle is refused quietly.
template <typename Self>
bool TweenControl<Self>::CanTime() const {
  if (!core_ || !core_->active) return false;
  if (core_->nested) {
    Console::Warning(kNestedTiming);
    return false;
  }
  return true;
}

template <typename Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (core_) {
    core_->ease = ease;
    // A curve takes precedence over the ease when the fraction is computed, so a leftover one
    // would hide the new ease.
    core_->curve.reset();
    core_->overshoot = overshootOrAmplitude;
    core_->period = period;
  }
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetEase(const AnimationCurve& curve) {
  if (core_) core_->curve = curve;
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
  if (CanTime()) core_->delay = std::max(0.0f, seconds);
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
  if (CanTime()) {
    // Any negative count becomes -1 for endless: -3 gives -1, 0 gives 1 and 4 stays 4.
    core_->loops = loops < 0 ? -1 : std::max(1, loops);
    core_->loopType = type;
  }
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaledTime = unscaledTime;
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetTarget(const Object& target) {
  if (core_) {
    // Stays set after the object is gone, which tells a lost target from no target.
    core_->hasTarget = true;
    core_->target = target.Handle();
  }
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return This();
}

template <typename Self>
Self& TweenControl<Self>::SetRelative(bool relative) {
  // Startup uses the flag to settle the end value, so a later change would have no effect.
  if (core_ && !core_->startedUp) core_->relative = relative;
  return This();
}

// Each setter replaces the earlier callback. A killed tween takes none, since Release has already
// let go of its callbacks and what they captured.
#define ENGINE_TWEEN_CALLBACK(Name, member)                                \
  template <typename Self>                                                 \
  Self& TweenControl<Self>::Name(std::function<void()> callback) {         \
    if (core_ && core_->active) core_->member = std::move(callback);       \
    return This();                                                         \
  }
ENGINE_TWEEN_CALLBACK(OnStart, onStart)
ENGINE_TWEEN_CALLBACK(OnUpdate, onUpdate)
ENGINE_TWEEN_CALLBACK(OnStepComplete, onStepComplete)
ENGINE_TWEEN_CALLBACK(OnComplete, onComplete)
ENGINE_TWEEN_CALLBACK(OnKill, onKill)
#undef ENGINE_TWEEN_CALLBACK

template <typename Self>
void TweenControl<Self>::Play() {
  // A completed tween must first be moved back, by Restart, Rewind or an earlier Goto.
  if (core_ && core_->active && !core_->nested && !core_->complete) core_->playing = true;
}

template <typename Self>
void TweenControl<Self>::Pause() {
  if (core_ && core_->active && !core_->nested) core_->playing = false;
}

template <typename Self>
void TweenControl<Self>::TogglePause() {
  if (IsPlaying()) {
    Pause();
  } else {
    Play();
  }
}

template <typename Self>
void TweenControl<Self>::Restart(bool includeDelay) {
  if (!core_ || !core_->active || core_->nested) return;
  core_->ResetToStart(includeDelay);
  core_->playing = true;
}

template <typename Self>
void TweenControl<Self>::Rewind(bool includeDelay) {
  if (!core_ || !core_->active || core_->nested) return;
  // Without the delay, elapsed is set to the delay's end, so the next Play begins directly with
  // the first loop.
  core_->ResetToStart(includeDelay);
  core_->playing = false;
}

template <typename Self>
void TweenControl<Self>::Complete() {
  if (core_ && !core_->nested) core_->CompleteNow();
}

template <typename Self>
void TweenControl<Self>::Kill(bool complete) {
  if (core_ && !core_->nested) core_->Kill(complete);
}

template <typename Self>
void TweenControl<Self>::Goto(float seconds, bool andPlay) {
  if (!core_ || !core_->active || core_->nested) return;
  // Core positions include the delay: with a delay of 1, going to 2 means position 3. Negative
  // times go to the start of the first loop.
  core_->Goto(static_cast<double>(core_->delay) + std::max(0.0f, seconds), true);
  // If the move completed or killed the tween, Play does nothing.
  if (andPlay) Play();
}

template <typename Self>
bool TweenControl<Self>::IsActive() const {
  return core_ && core_->active;
}

template <typename Self>
bool TweenControl<Self>::IsPlaying() const {
  return IsActive() && core_->playing && !core_->complete;
}

template <typename Self>
bool TweenControl<Self>::IsComplete() const {
  // Not tied to active, so it stays true after completion has killed the tween.
  return core_ && core_->complete;
}

template <typename Self>
float TweenControl<Self>::Elapsed(bool includeLoops) const {
  if (!core_) return 0.0f;
  const double played = std::max(0.0, core_->elapsed - core_->delay);
  if (includeLoops) return static_cast<float>(played);
  // At the very end the subtraction below would give 0: three loops of 2 s leave 6 - 3 * 2.
  if (core_->complete) return core_->duration;
  // With loops of 2 s, 5 s played and two loops completed, this gives 1.
  return static_cast<float>(std::clamp(played - core_->completedLoops * static_cast<double>(core_->duration), 0.0,
                                       static_cast<double>(core_->duration)));
}

template <typename Self>
float TweenControl<Self>::Duration(bool includeLoops) const {
  if (!core_) return 0.0f;
  if (!includeLoops) return core_->duration;
  // The loop count is -1 here, so the product below would be negative.
  if (core_->Endless()) return std::numeric_limits<float>::infinity();
  return core_->duration * static_cast<float>(core_->loops);
}

template <typename Self>
float TweenControl<Self>::Progress() const {
  if (!core_) return 0.0f;
  // Measured against an infinite total, progress would stay at 0, so endless tweens use the loop
  // in progress.
  const bool oneLoop = core_->Endless();
  const float total = Duration(!oneLoop);
  // Avoids dividing by zero; an instant tween has progress 0 or 1 and nothing between.
  if (total <= 0.0f) return core_->complete ? 1.0f : 0.0f;
  return std::clamp(Elapsed(!oneLoop) / total, 0.0f, 1.0f);
}

template <typename Self>
int TweenControl<Self>::CompletedLoops() const {
  return core_ ? core_->completedLoops : 0;
}

template <typename Self>
int TweenControl<Self>::Loops() const {
  return core_ ? core_->loops : 0;
}

template <typename Self>
float TweenControl<Self>::Delay() const {
  return core_ ? core_->delay : 0.0f;
}

// The member bodies are only in this source file, so each handle type needs its instantiation here
// to link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

}  // namespace Engine
