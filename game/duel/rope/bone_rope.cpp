#include "game/duel/rope/bone_rope.h"

#include <algorithm>

#include "engine/math/quaternion.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/ref_remap.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/duel/level/duel_level.h"

namespace Game::Rope {

namespace {
// Closer than this a bone has nothing to turn towards and keeps its rotation.
constexpr float kLookAtEpsilon = 1e-6f;
}  // namespace

BoneRope::BoneRope(const BoneRope& other)
    : Behaviour(other),
      lineStart(other.lineStart),
      lineEnd(other.lineEnd),
      curvePercent(other.curvePercent),
      maxCurvePercent(other.maxCurvePercent),
      resolution(other.resolution),
      capsuleCollider(other.capsuleCollider),
      isHidden_(other.isHidden_) {}

void BoneRope::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(lineStart);
  remap(lineEnd);
  remap(capsuleCollider);
}

void BoneRope::Awake() {
  parts_.clear();
  parts_.reserve(std::max(kInitialPartsCapacity, Transform().ChildCount()));
  for (std::size_t i = 0; i < Transform().ChildCount(); ++i) parts_.emplace_back(&Transform().GetChild(i));
  SetEnabled(false);
}

void BoneRope::Show() {
  isHidden_ = false;
  ScaleTo(kShownScale);
}

void BoneRope::Hide() {
  isHidden_ = true;
  ScaleTo(0.0f);
}

void BoneRope::ScaleTo(float scale) {
  // A toggle that is still running would otherwise fight the new one for the scale.
  scaleTween_.Kill();
  scaleTween_ = ::Engine::Tween::Scale(Transform(), scale, kToggleDuration);
}

void BoneRope::Update() {
  auto* level = Level::IDuelLevel::Instance();
  if (level == nullptr || !level->IsConfigReady()) return;
  auto* start = lineStart.Get();
  auto* end = lineEnd.Get();
  if (start == nullptr || end == nullptr) return;

  const glm::vec3 from = start->Position();
  const glm::vec3 to = end->Position();
  RebuildCurve(std::clamp(curvePercent, 0.0f, std::max(maxCurvePercent, 0.0f)));
  const int bones = std::max(0, std::min(resolution, static_cast<int>(parts_.size())));
  PlaceCapsule(from, to);
  LayBones(from, to, bones);
}

void BoneRope::RebuildCurve(float sag) {
  // Tangents -c and c at the two ends of a unit span make the Hermite profile -c t (1 - t). The keys
  // are replaced in place so that the per-frame rebuild keeps the storage it has.
  while (curve_.Length() > 0) curve_.RemoveKey(curve_.Length() - 1);
  curve_.AddKey(::Engine::Keyframe{0.0f, 0.0f, 0.0f, -sag});
  curve_.AddKey(::Engine::Keyframe{1.0f, 0.0f, sag, 0.0f});
}

void BoneRope::PlaceCapsule(glm::vec3 start, glm::vec3 end) {
  auto* capsule = capsuleCollider.Get();
  if (capsule == nullptr) return;
  // The rope object is shown at half scale, so twice the distance spans the rope.
  capsule->SetHeight(2.0f * glm::distance(start, end));
  auto& pose = capsule->Transform();
  pose.SetPosition((start + end) * 0.5f);
  pose.LookAt(start);
}

void BoneRope::LayBones(glm::vec3 start, glm::vec3 end, int boneCount) {
  // A rope of fewer than two bones has no second sample to divide by: it is laid as the straight
  // line from end to end.
  const float lastSample = static_cast<float>(std::max(boneCount - 1, 1));
  // Every bone hangs straight under the rope's object: its pose is worked out once per frame, not
  // once per bone through the whole chain of parents.
  const glm::mat4 toWorld = Transform().LocalToWorldMatrix();
  const glm::mat4 toLocal = glm::inverse(toWorld);
  const glm::quat toLocalRotation = glm::inverse(Transform().Rotation());
  glm::vec3 previous = start;
  int k = 0;
  for (std::size_t j = 0; j < parts_.size(); ++j) {
    const float t = static_cast<float>(k) / lastSample;
    const glm::vec3 sample = glm::mix(start, end, std::min(t, 1.0f)) + glm::vec3(0.0f, curve_.Evaluate(t), 0.0f);
    if (auto* placed = parts_[static_cast<std::size_t>(k)].Get()) {
      placed->SetLocalPosition(glm::vec3(toLocal * glm::vec4(sample, 1.0f)));
    }
    // Up to the far end the bone being turned is the one just placed; past it, bones keep where
    // they were and are switched off.
    if (auto* bone = parts_[j].Get()) {
      const glm::vec3 at = glm::vec3(toWorld * glm::vec4(bone->LocalPosition(), 1.0f));
      const glm::vec3 back = previous - at;
      if (glm::length(back) >= kLookAtEpsilon) {
        bone->SetLocalRotation(toLocalRotation * ::Engine::Quaternion::LookRotation(back));
      }
      glm::vec3 scale = bone->LocalScale();
      scale.z = 2.0f * glm::distance(sample, previous);
      bone->SetLocalScale(scale);
      bone->GameObject().SetActive(k >= static_cast<int>(j));
      previous = at;
    }
    if (k < boneCount) ++k;
  }
}

}  // namespace Game::Rope
