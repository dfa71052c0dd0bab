/*
 * Turns the curves of clips into writes on scene objects. A frame runs BeginSample, then Sample
 * for one or two sides, then Apply, which finds each keyed channel's object with Resolve and hands
 * it to ApplyOne. ChannelsOf links the curves of a clip to channels once and keeps the result for
 * later samples. A bit mask for each side tells which sampled components are valid in this frame,
 * and the snapshot stands in where the side being left has no value.
 */
#include "engine/animation/animation_channels.h"

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace Engine {

namespace {

// Flags blend as numbers and count as on from here up: going from 1 to 0, a flag is still on at
// weight 0.5 and off beyond it.
constexpr float kFlagOn = 0.5f;

// Returns four floats whatever the property needs; ClipBinding::Components tells how many count. A
// missing collider or renderer reads as zero, and WriteProperty then has nothing to write to.
glm::vec4 ReadProperty(const ClipBinding& binding, SceneObject& target) {
  auto& transform = target.Transform();
  switch (binding.property) {
    case AnimatedProperty::LocalPosition: return glm::vec4(transform.LocalPosition(), 0.0f);
    case AnimatedProperty::LocalEulerAngles: return glm::vec4(transform.LocalEulerAngles(), 0.0f);
    case AnimatedProperty::LocalScale: return glm::vec4(transform.LocalScale(), 0.0f);
    case AnimatedProperty::Active: return glm::vec4(target.ActiveSelf() ? 1.0f : 0.0f);
    case AnimatedProperty::ColliderEnabled: {
      // One collider answers for the object here, while WriteProperty switches every collider on
      // it.
      auto* collider = target.GetComponent<Collider>();
      return glm::vec4(collider != nullptr && collider->Enabled() ? 1.0f : 0.0f);
    }
    case AnimatedProperty::RendererEnabled: {
      auto* renderer = target.GetComponent<MeshRenderer>();
      return glm::vec4(renderer != nullptr && renderer->Enabled() ? 1.0f : 0.0f);
    }
    case AnimatedProperty::MaterialColor: {
      auto* renderer = target.GetComponent<MeshRenderer>();
      if (renderer == nullptr) return glm::vec4(0.0f);
      const Color color = renderer->EffectiveColor(binding.materialProperty);
      return {color.r, color.g, color.b, color.a};
    }
    case AnimatedProperty::MaterialFloat: {
      auto* renderer = target.GetComponent<MeshRenderer>();
      return glm::vec4(renderer != nullptr ? renderer->EffectiveFloat(binding.materialProperty) : 0.0f);
    }
  }
  return glm::vec4(0.0f);
}

// Flags switch other components on and off, whose callbacks may reach back into the player: the
// caller touches nothing of the channel after this.
void WriteProperty(const ClipBinding& binding, SceneObject& target, glm::vec4 value) {
  auto& transform = target.Transform();
  const bool on = value.x >= kFlagOn;
  switch (binding.property) {
    case AnimatedProperty::LocalPosition: transform.SetLocalPosition(glm::vec3(value)); return;
    case AnimatedProperty::LocalEulerAngles: return;  // written as one rotation by ApplyOne
    case AnimatedProperty::LocalScale: transform.SetLocalScale(glm::vec3(value)); return;
    case AnimatedProperty::Active: target.SetActive(on); return;
    case AnimatedProperty::ColliderEnabled:
      for (auto* collider : target.GetComponents<Collider>()) collider->SetEnabled(on);
      return;
    case AnimatedProperty::RendererEnabled:
      if (auto* renderer = target.GetComponent<MeshRenderer>()) renderer->SetEnabled(on);
      return;
    case AnimatedProperty::MaterialColor:
    case AnimatedProperty::MaterialFloat: {
      auto* renderer = target.GetComponent<MeshRenderer>();
      if (renderer == nullptr) return;
      MaterialPropertyBlock block;
      // Read first, so that the other properties already in the renderer's block go back together
      // with the changed one.
      renderer->GetPropertyBlock(block);
      if (binding.property == AnimatedProperty::MaterialColor) {
        block.SetColor(binding.materialProperty, Color(value.r, value.g, value.b, value.a));
      } else {
        block.SetFloat(binding.materialProperty, value.x);
      }
      renderer->SetPropertyBlock(block);
      return;
    }
  }
}

// Bit k stands for component k: a mask of 5 means that x and z are keyed and y is not.
bool Keyed(std::uint8_t mask, int component) { return (mask & (1u << component)) != 0; }

}  // namespace

AnimationChannels::AnimationChannels(const AnimationChannels& other)
    : channels_(other.channels_), clips_(other.clips_) {
  // The copied targets lie in the tree of the source; if they were kept, the copy would move the
  // source's objects.
  Rebind();
}

AnimationChannels& AnimationChannels::operator=(const AnimationChannels& other) {
  if (this != &other) {
    channels_ = other.channels_;
    clips_ = other.clips_;
    Rebind();
  }
  return *this;
}

void AnimationChannels::Clear() {
  // Both lists go together, because channelOfCurve holds indices into channels_.
  channels_.clear();
  clips_.clear();
}

void AnimationChannels::Rebind() {
  for (auto& channel : channels_) {
    channel.target.Reset();
    // A snapshot describes the object that was bound, so it ends with the binding.
    channel.hasSnapshot = false;
  }
}

void AnimationChannels::BeginSample() {
  for (auto& channel : channels_) {
    // Clearing the masks is enough: a sampled value is read only where its bit is set.
    channel.keyed[0] = 0;
    channel.keyed[1] = 0;
  }
}

// Finds the clip's map from curve to channel, or builds it on first use. Curves with equal
// bindings share a channel, also across clips, so x, y and z curves of one object's position make
// three curves but one channel. The returned reference points into clips_ and may dangle once
// another clip is added.
const AnimationChannels::ClipChannels& AnimationChannels::ChannelsOf(const std::shared_ptr<const AnimationClip>& clip) {
  for (const auto& known : clips_) {
    if (known.clip == clip) return known;
  }
  ClipChannels made{clip, {}};
  for (const auto& curve : clip->Curves()) {
    int index = -1;
    for (std::size_t i = 0; i < channels_.size() && index < 0; ++i) {
      if (channels_[i].binding == curve.binding) index = static_cast<int>(i);
    }
    if (index < 0) {
      index = static_cast<int>(channels_.size());
      channels_.push_back(Channel{curve.binding});
    }
    made.channelOfCurve.push_back(index);
  }
  clips_.push_back(std::move(made));
  return clips_.back();
}

void AnimationChannels::Add(const std::shared_ptr<const AnimationClip>& clip) {
  if (clip && !clip->Curves().empty()) ChannelsOf(clip);
}

void AnimationChannels::Sample(const std::shared_ptr<const AnimationClip>& clip, float time, int side) {
  if (!clip || clip->Curves().empty()) return;
  const auto& map = ChannelsOf(clip);
  const auto& curves = clip->Curves();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    auto& channel = channels_[static_cast<std::size_t>(map.channelOfCurve[i])];
    channel.sampled[side][curves[i].component] = curves[i].curve.Evaluate(time);
    // A curve of z, component 2, sets the bit worth 4 and leaves those of x and y as they are.
    channel.keyed[side] |= static_cast<std::uint8_t>(1u << curves[i].component);
  }
}

// Returns the bound object while it lives, otherwise looks up the path and binds what it finds. An
// empty path is the root itself. A failed lookup is not remembered, so an object that appears
// later is found by a later call.
SceneObject* AnimationChannels::Resolve(Channel& channel, Transform& root) {
  if (auto* target = channel.target.Get()) return target;
  Transform* found = channel.binding.path.empty() ? &root : root.Find(channel.binding.path);
  if (found == nullptr) return nullptr;
  channel.target = &found->GameObject();
  channel.restAngles = found->LocalEulerAngles();
  channel.hasSnapshot = false;
  return &found->GameObject();
}

void AnimationChannels::TakeSnapshot(Transform& root) {
  for (auto& channel : channels_) {
    auto* target = Resolve(channel, root);
    // Set after Resolve, which clears it when it binds an object anew.
    channel.hasSnapshot = target != nullptr;
    if (target == nullptr) continue;
    channel.snapshot = ReadProperty(channel.binding, *target);
    // Kept beside the Euler angles because ApplyOne blends rotations as quaternions.
    channel.snapshotRotation = target->Transform().LocalRotation();
  }
}

void AnimationChannels::Apply(Transform& root, std::optional<float> blendWeight) {
  // By index, and the size read again each time: a flag written may switch on a component whose
  // callbacks give this player new clips.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    auto& channel = channels_[i];
    // Without a weight only side 1 counts, so a channel keyed on side 0 alone is not written.
    const std::uint8_t keyed = channel.keyed[1] | (blendWeight ? channel.keyed[0] : 0);
    if (keyed == 0) continue;
    if (auto* target = Resolve(channel, root)) ApplyOne(i, *target, blendWeight);
  }
}

void AnimationChannels::ApplyOne(std::size_t index, SceneObject& target, std::optional<float> blendWeight) {
  const auto& channel = channels_[index];
  auto& transform = target.Transform();
  if (channel.binding.property == AnimatedProperty::LocalEulerAngles) {
    // Angles blend as rotations, the short way round; keyed angles over 360 still spin in a clip.
    auto rotationOf = [&channel](int side) {
      // Axes without a key take the angles from binding time, not the current ones: Euler angles
      // read back from a written rotation can be a different triple for the same rotation.
      glm::vec3 angles = channel.restAngles;
      for (int k = 0; k < 3; ++k) {
        if (Keyed(channel.keyed[side], k)) angles[k] = channel.sampled[side][k];
      }
      return Quaternion::Euler(angles);
    };
    if (!blendWeight) {
      transform.SetLocalRotation(rotationOf(1));
      return;
    }
    const Quat from = channel.keyed[0] != 0 ? rotationOf(0)
                      : channel.hasSnapshot ? channel.snapshotRotation
                                            : transform.LocalRotation();
    // When side 1 keys no axis both ends are equal, so the result stays on the side being left at
    // any weight.
    const Quat to = channel.keyed[1] != 0 ? rotationOf(1) : from;
    transform.SetLocalRotation(Quaternion::Slerp(from, to, *blendWeight));
    return;
  }
  // Read first so that components without a key go back unchanged: a clip that keys only y of a
  // position leaves x and z alone.
  glm::vec4 value = ReadProperty(channel.binding, target);
  for (int k = 0; k < channel.binding.Components(); ++k) {
    const bool fromKeyed = blendWeight && Keyed(channel.keyed[0], k);
    const bool toKeyed = Keyed(channel.keyed[1], k);
    if (!fromKeyed && !toKeyed) continue;
    const float from = fromKeyed ? channel.sampled[0][k] : channel.hasSnapshot ? channel.snapshot[k] : value[k];
    const float to = toKeyed ? channel.sampled[1][k] : from;
    // From 2 towards 10 at weight 0.25 this gives 4.
    value[k] = blendWeight ? from + (to - from) * *blendWeight : to;
  }
  WriteProperty(channel.binding, target, value);
}

}  // namespace Engine
