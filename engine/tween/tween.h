#pragma once

#include <functional>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/tween/tween_control.h"

namespace Engine {

class Transform;

enum class RotateMode {
  Fast,           // the shortest way to the end rotation, never more than 180 degrees
  FastBeyond360,  // each Euler angle moves from its start to the end angle as written, 720 included
};

// A handle to a tween of one value, made by the factories below in the current world. A tween
// plays at once: it is first stepped in the animation phase of the frame it was made in (made
// before a frame, or in Update, it moves by that frame's whole delta; made during the animation
// phase, it waits for the next frame). The start value is read when its delay has run out.
class Tween : public TweenControl<Tween> {
 public:
  Tween() = default;
  // Wraps a tween the engine made; game code uses the factories.
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenControl<Tween>(std::move(core)) {}

  // A value through its getter and setter, from what the getter reads at the start to `end`.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
  static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end, float duration);
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  // Along the shorter arc.
  static Tween To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end, float duration);

  // Waits, then calls back (OnComplete); a timer that pauses and scales like any tween.
  static Tween DelayedCall(float seconds, std::function<void()> callback);

  // Transform tweens take the transform as their target, so destroying its object ends them.
  static Tween Move(Transform& transform, Vector3 end, float duration);
  static Tween MoveLocal(Transform& transform, Vector3 end, float duration);
  static Tween Scale(Transform& transform, Vector3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  static Tween Rotate(Transform& transform, Vector3 eulerEnd, float duration, RotateMode mode = RotateMode::Fast);
  static Tween RotateLocal(Transform& transform, Vector3 eulerEnd, float duration,
                           RotateMode mode = RotateMode::Fast);
  static Tween RotateQuaternion(Transform& transform, Quat end, float duration);
  static Tween RotateLocalQuaternion(Transform& transform, Quat end, float duration);

  // Shakes the local position around where it was: `vibrato` moves per second, each turned from
  // the opposite of the last by up to `randomness` degrees, with `strength` per axis (shrinking to
  // nothing over the duration with fadeOut). Directions come from the shared Random, so seeding it
  // repeats a shake. Ends exactly where it began; linear unless eased otherwise.
  static Tween ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakePosition(Transform& transform, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  // Swings the local scale or position by `punch` and back, `vibrato` swings over the duration, the
  // swings the other way scaled by elasticity (0 to 1), dying out to the start value.
  static Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
  static Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

};

}  // namespace Engine
