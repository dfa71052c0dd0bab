#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/core/ref.h"

namespace Engine {

class SceneObject;
class Transform;

// The properties that a player (an animator or an Animation component) writes on its object and
// the objects below it, one channel per property that any of its clips keys. Each frame the player
// samples one clip, or the clip it leaves and the one it enters, and applies the result.
//
// Paths are looked up when first written and again once their object is gone; a path that leads
// nowhere writes nothing. A copy (an instantiated player) looks its paths up afresh.
class AnimationChannels {
 public:
  AnimationChannels() = default;
  AnimationChannels(const AnimationChannels& other);
  AnimationChannels& operator=(const AnimationChannels& other);

  // Drops every channel (the player's clips changed).
  void Clear();
  // Looks every path up again and rereads the rest angles (the tree below the player changed).
  void Rebind();

  // Makes the channels of a clip ahead of its first sample, so that a snapshot covers them.
  void Add(const std::shared_ptr<const AnimationClip>& clip);
  // Starts a frame's sampling: nothing is keyed.
  void BeginSample();
  // Keys the clip's values at `time` seconds on the side being left (0) or the side playing (1).
  void Sample(const std::shared_ptr<const AnimationClip>& clip, float time, int side);
  // Records what every channel shows now; a blend starts there for what the side left does not key.
  void TakeSnapshot(Transform& root);
  // Writes what was keyed: side 1 as it is, or with a weight the blend from side 0 (or from the
  // snapshot, for what side 0 does not key) towards side 1. What only side 0 keys follows side 0.
  void Apply(Transform& root, std::optional<float> blendWeight);

 private:
  struct Channel {
    ClipBinding binding;
    Ref<SceneObject> target;
    glm::vec3 restAngles{0.0f};  // Euler angles the rotation had when bound: unkeyed angles keep them
    glm::vec4 sampled[2]{};
    std::uint8_t keyed[2]{0, 0};  // a bit per component
    glm::vec4 snapshot{0.0f};
    glm::quat snapshotRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasSnapshot = false;
  };
  struct ClipChannels {
    std::shared_ptr<const AnimationClip> clip;  // held so that its address names it
    std::vector<int> channelOfCurve;
  };

  const ClipChannels& ChannelsOf(const std::shared_ptr<const AnimationClip>& clip);
  SceneObject* Resolve(Channel& channel, Transform& root);
  void ApplyOne(std::size_t index, SceneObject& target, std::optional<float> blendWeight);

  std::vector<Channel> channels_;
  std::vector<ClipChannels> clips_;
};

}  // namespace Engine
