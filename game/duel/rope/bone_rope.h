#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween.h"

namespace Engine {
class CapsuleCollider;
class RefRemap;
class Transform;
}  // namespace Engine

namespace Game::Rope {

// The rope drawn between the two cars: a chain of bones laid every frame along the line from one
// end to the other, sagging by the slack the match writes each physics step, with one capsule
// spanning it. It carries no force: the pull is the match's.
class BoneRope : public ::Engine::Behaviour {
 public:
  BoneRope() = default;

  // After the cars' and the match's per-frame work.
  static constexpr int kExecutionOrder = 100;
  int ExecutionOrder() const override { return kExecutionOrder; }
  static constexpr std::size_t kInitialPartsCapacity = 30;
  static constexpr float kShownScale = 0.5f;
  static constexpr float kToggleDuration = 0.25f;

  // The player car's hook (start) and the opponent car's (end), or the wreck piece's hook on the
  // broken car's side.
  ::Engine::Ref<::Engine::Transform> lineStart;
  ::Engine::Ref<::Engine::Transform> lineEnd;
  // The slack: the match's rope length minus the distance between the car hooks.
  float curvePercent = 0.0f;
  float maxCurvePercent = 3.0f;
  // Bones laid along the rope.
  int resolution = 15;
  ::Engine::Ref<::Engine::CapsuleCollider> capsuleCollider;

  void Show();
  void Hide();
  bool IsHidden() const { return isHidden_; }
  void SetIsHidden(bool hidden) { isHidden_ = hidden; }

  const std::vector<::Engine::Ref<::Engine::Transform>>& Parts() const { return parts_; }
  // The sag profile of the last frame: height offset over 0..1 along the rope.
  const ::Engine::AnimationCurve& Curve() const { return curve_; }

 protected:
  BoneRope(const BoneRope& other);

  // Collects the bones (every child, in order) and disables itself until both cars have a model.
  void Awake() override;
  void Update() override;
  void RemapReferences(const ::Engine::RefRemap& remap) override;

 private:
  void RebuildCurve(float sag);
  void PlaceCapsule(glm::vec3 start, glm::vec3 end);
  void LayBones(glm::vec3 start, glm::vec3 end, int boneCount);
  void ScaleTo(float scale);

  std::vector<::Engine::Ref<::Engine::Transform>> parts_;
  ::Engine::AnimationCurve curve_;
  bool isHidden_ = false;
  ::Engine::Tween scaleTween_;
};

}  // namespace Game::Rope
