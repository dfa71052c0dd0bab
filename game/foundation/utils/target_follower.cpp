/*
 * Covers deltaTime * speed of the remaining gap, at most all of it: speed 5 and a 0.1 s frame give
 * half.
 */
#include "game/foundation/utils/target_follower.h"

#include "engine/math/mathf.h"
#include "engine/math/vector.h"
#include "engine/time/time.h"

namespace Utils {

void TargetFollower::StepToTarget() {
  auto* goal = target.Get();
  if (goal == nullptr) return;
  const float share = Engine::Mathf::Clamp01(Engine::Time::DeltaTime() * speed);
  Transform().SetPosition(Engine::Vectors::Lerp(Transform().Position(), goal->Position(), share));
}

}  // namespace Utils
