/*
 * Makes tweens out of getter and setter pairs. Each To overload goes through MakeValueTween, which
 * gives a Tweener two closures over one shared span: startup fills in the start value, and apply
 * blends and writes the result. Startup has to run first, or the blend would begin at a default
 * value. MakeTween then registers the core with the current manager and wraps it in a handle.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/exception.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"

namespace Engine {

namespace {

constexpr const char* kNoAccessor = "Tween::To needs both a getter and a setter";

Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
Vector4 Lerp(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
// The fraction is not clamped: from 2 to 4, a fraction of 1.1 gives 4.2.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
// Unclamped, so that Back and Elastic overshoot a turn as they do a position.
Quat Lerp(Quat a, Quat b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

template <typename T>
T Offset(T start, T by) {
  return start + by;
}
template <>
Quat Offset(Quat start, Quat by) {
  // Rotations combine by product, and the order of the factors matters.
  return start * by;
}

template <typename T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  // Thrown before anything is registered, so a failed call leaves no tween behind.
  if (!getter || !setter) throw Exception(kNoAccessor);
  struct Span {
    T start{};
    T end{};
  };
  // Shared, because startup writes the values that apply reads later.
  auto span = std::make_shared<Span>(Span{T{}, end});
  auto core = std::make_shared<detail::Tweener>();
  core->duration = std::max(0.0f, duration);
  core->startup = [getter = std::move(getter), span](bool relative) {
    span->start = getter();
    // Turns the offset into an end value in place: start 3 and offset 2 give 5. TweenCore starts a
    // tween up only once, so a restart does not add the start again.
    if (relative) span->end = Offset(span->start, span->end);
  };
  core->apply = [setter = std::move(setter), span](float eased) { setter(Lerp(span->start, span->end, eased)); };
  return detail::MakeTween(core);
}

}  // namespace

namespace detail {
Tween MakeTween(const std::shared_ptr<TweenCore>& core) {
  TweenManager::Current().Add(core);
  return Tween(core);
}
}  // namespace detail

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return MakeValueTween<float>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
  return MakeValueTween<Vector2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  return MakeValueTween<Vector3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration) {
  return MakeValueTween<Vector4>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return MakeValueTween<Color>(std::move(getter), std::move(setter), end, duration);
}
Tween Tween::To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end, float duration) {
  return MakeValueTween<Quat>(std::move(getter), std::move(setter), end, duration);
}

// The wait is the duration itself, not a delay, and no value is read or written. Setting
// OnComplete on the returned handle replaces this callback.
Tween Tween::DelayedCall(float seconds, std::function<void()> callback) {
  auto core = std::make_shared<detail::Tweener>();
  core->duration = std::max(0.0f, seconds);
  core->ease = Ease::Linear;
  core->onComplete = std::move(callback);
  return detail::MakeTween(core);
}

}  // namespace Engine
