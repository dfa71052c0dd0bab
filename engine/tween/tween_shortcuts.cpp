// The Transform factories of Tween: moves, scales, turns, shakes and punches.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/math/mathf.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweener.h"

namespace Engine {

namespace {

// Reads and writes one property of a transform through a Ref, so a tween that outlives its object
// (it is killed at the next step) never touches freed memory.
template <typename T>
Tween TransformTween(Transform& transform, T (Transform::*get)() const, void (Transform::*set)(T), T end,
                     float duration) {
  // Both lambdas copy this Ref. Once the transform is gone the getter returns T{} and the setter
  // does nothing.
  Ref<Transform> ref(&transform);
  auto tween = Tween::To(
      std::function<T()>([ref, get]() { return ref ? ((*ref).*get)() : T{}; }),
      std::function<void(T)>([ref, set](T value) {
        if (ref) ((*ref).*set)(value);
      }),
      end, duration);
  // The target is what lets the manager find this tween by object and drop it when the transform
  // is destroyed.
  return tween.SetTarget(transform);
}

// Interpolates the angles as plain numbers instead of as a rotation, so going from 0 to 720
// degrees makes two full turns; as quaternions those two ends are the same pose.
Tween EulerTween(Transform& transform, bool local, Vector3 end, float duration) {
  Ref<Transform> ref(&transform);
  // Shared because startup writes the start angles that apply reads later, and each lambda would
  // otherwise hold its own copy. The first half is a placeholder until startup runs.
  auto span = std::make_shared<std::pair<Vector3, Vector3>>(Vector3{}, end);
  auto core = std::make_shared<detail::Tweener>();
  core->duration = std::max(0.0f, duration);
  core->startup = [ref, span, local](bool relative) {
    if (!ref) return;
    span->first = local ? ref->LocalEulerAngles() : ref->EulerAngles();
    // A relative end is turned into an absolute one here: start 30 and end 90 give 120.
    if (relative) span->second += span->first;
  };
  core->apply = [ref, span, local](float eased) {
    if (!ref) return;
    // The fraction is not clamped, so an ease that overshoots carries the angles past the end:
    // from 0 to 90, a fraction of 1.1 gives 99.
    const Vector3 angles = span->first + (span->second - span->first) * eased;
    if (local) {
      ref->SetLocalEulerAngles(angles);
    } else {
      ref->SetEulerAngles(angles);
    }
  };
  return detail::MakeTween(core).SetTarget(transform);
}

// A path of offsets from the start for a shake: zero at both ends, a fresh direction at each point.
std::vector<Vector3> ShakePath(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  // Vibrato counts points per second: 10 over 0.5 seconds gives 5 segments and 6 stored points.
  // The minimum of 2 segments leaves at least one inner point that can move.
  const int points = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
  std::vector<Vector3> path(static_cast<std::size_t>(points) + 1, Vector3{0.0f});
  const float turn = Mathf::Clamp(randomness, 0.0f, 180.0f) / 180.0f;
  Vector3 direction = Random::OnUnitSphere();
  for (int i = 1; i < points; ++i) {
    if (i > 1) {
      // Blends between the exact opposite of the last direction (turn 0) and a wholly random one
      // (turn 1), so low randomness shakes back and forth along one line.
      const Vector3 next = Vectors::Normalized(-direction + (Random::OnUnitSphere() + direction) * turn);
      // A blend that cancels out to zero has no direction, so a random one takes its place.
      direction = next == Vector3{0.0f} ? Random::OnUnitSphere() : next;
    }
    // With 5 segments the inner points fade to 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(points) : 1.0f;
    path[static_cast<std::size_t>(i)] = direction * strength * fade;
  }
  return path;
}

// Reads the path at a fraction of its length, in a straight line between neighbouring points. With
// 6 points, 0.5 lands at 2.5, halfway between points 2 and 3. The path needs at least two points,
// which ShakePath provides.
Vector3 AlongPath(const std::vector<Vector3>& path, float eased) {
  const float segments = static_cast<float>(path.size() - 1);
  const float at = Mathf::Clamp01(eased) * segments;
  // At fraction 1 the position equals the last index; capping the index one lower keeps index + 1
  // inside the path, and the remaining fraction of 1 still yields the last point.
  const auto index = std::min(static_cast<std::size_t>(at), path.size() - 2);
  const float fraction = at - static_cast<float>(index);
  return path[index] + (path[index + 1] - path[index]) * fraction;
}

// Adds the offset to the value captured at startup, not to the current one, so steps do not pile
// up. Other writes to the same property are overwritten while this runs.
Tween OffsetTween(Transform& transform, float duration, Vector3 (Transform::*get)() const,
                  void (Transform::*set)(Vector3), std::function<Vector3(float)> offsetAt) {
  Ref<Transform> ref(&transform);
  auto start = std::make_shared<Vector3>(0.0f);
  auto core = std::make_shared<detail::Tweener>();
  core->duration = std::max(0.0f, duration);
  // The offset function shapes the motion itself, so it gets plain linear progress unless another
  // ease is set on the returned tween.
  core->ease = Ease::Linear;
  // The relative flag is ignored, since an offset is already measured from the start.
  core->startup = [ref, start, get](bool) {
    if (ref) *start = ((*ref).*get)();
  };
  core->apply = [ref, start, set, offsetAt = std::move(offsetAt)](float eased) {
    if (ref) ((*ref).*set)(*start + offsetAt(eased));
  };
  return detail::MakeTween(core).SetTarget(transform);
}

// A sine wave that dies down in a straight line, with vibrato as its number of half waves. For a
// punch of 1, vibrato 2 and elasticity 0.5, the offset is 0.75 at t = 0.25 and -0.125 at t = 0.75.
Tween Punch(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity,
            Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3)) {
  const float swings = static_cast<float>(std::max(1, vibrato));
  const float backSwing = Mathf::Clamp01(elasticity);
  return OffsetTween(transform, duration, get, set, [punch, swings, backSwing](float t) {
    // Holds the rest position when an ease overshoots; beyond 1 the factor 1 - t would turn
    // negative and flip the swing.
    if (t >= 1.0f) return Vector3{0.0f};
    float wave = std::sin(t * Mathf::PI * swings);
    // Only swings against the punch are scaled by elasticity; at 0 they flatten out and the value
    // never crosses to the other side of its start.
    if (wave < 0.0f) wave *= backSwing;
    return punch * (wave * (1.0f - t));
  });
}

}  // namespace

Tween Tween::Move(Transform& transform, Vector3 end, float duration) {
  return TransformTween<Vector3>(transform, &Transform::Position, &Transform::SetPosition, end, duration);
}

Tween Tween::MoveLocal(Transform& transform, Vector3 end, float duration) {
  return TransformTween<Vector3>(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

Tween Tween::Scale(Transform& transform, Vector3 end, float duration) {
  return TransformTween<Vector3>(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tween Tween::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, Vector3{end}, duration);
}

Tween Tween::Rotate(Transform& transform, Vector3 eulerEnd, float duration, RotateMode mode) {
  // Only this mode keeps whole turns. The quaternion route reduces the end to a pose, so 450
  // degrees ends up like 90.
  if (mode == RotateMode::FastBeyond360) return EulerTween(transform, false, eulerEnd, duration);
  return RotateQuaternion(transform, Quaternion::Euler(eulerEnd), duration);
}

Tween Tween::RotateLocal(Transform& transform, Vector3 eulerEnd, float duration, RotateMode mode) {
  if (mode == RotateMode::FastBeyond360) return EulerTween(transform, true, eulerEnd, duration);
  return RotateLocalQuaternion(transform, Quaternion::Euler(eulerEnd), duration);
}

Tween Tween::RotateQuaternion(Transform& transform, Quat end, float duration) {
  return TransformTween<Quat>(transform, &Transform::Rotation, &Transform::SetRotation, end, duration);
}

Tween Tween::RotateLocalQuaternion(Transform& transform, Quat end, float duration) {
  return TransformTween<Quat>(transform, &Transform::LocalRotation, &Transform::SetLocalRotation, end, duration);
}

Tween Tween::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato, float randomness,
                           bool fadeOut) {
  // The path is drawn once, when the tween is made, so every loop replays the same shake. Sharing
  // it spares copying the points along with the function.
  auto path = std::make_shared<std::vector<Vector3>>(ShakePath(duration, strength, vibrato, randomness, fadeOut));
  return OffsetTween(transform, duration, &Transform::LocalPosition, &Transform::SetLocalPosition,
                     [path](float eased) { return AlongPath(*path, eased); });
}

Tween Tween::ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                           bool fadeOut) {
  return ShakePosition(transform, duration, Vector3{strength}, vibrato, randomness, fadeOut);
}

Tween Tween::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  return Punch(transform, punch, duration, vibrato, elasticity, &Transform::LocalScale, &Transform::SetLocalScale);
}

Tween Tween::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato, float elasticity) {
  // Works on the local position, so the punch is measured along the parent's axes and the object
  // still follows its parent.
  return Punch(transform, punch, duration, vibrato, elasticity, &Transform::LocalPosition,
               &Transform::SetLocalPosition);
}

}  // namespace Engine
