#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animated_behaviour.h"
#include "engine/animation/animation_channels.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"

namespace Engine {

// Plays one clip at a time on its object and the children the clip names, by the clip's name or the
// default clip. Stepped in the frame loop's animation phase while active and enabled, in scaled time:
// the play moves, the clip's events passed are called in time order, then the pose is written. A
// play that starts in a frame moves by that frame's whole delta.
//
// Wrap modes: Once stops at the end with the last pose written; Loop starts over; PingPong runs back
// and forth; ClampForever holds the last pose and keeps playing. The component's wrapMode, unless
// Default, stands for every clip's own.
class Animation : public AnimatedBehaviour {
 public:
  Animation() = default;
  Animation(const Animation& other) = default;

  // The clip Play() plays; it is also added under its own name.
  void SetClip(std::shared_ptr<const AnimationClip> clip);
  const AnimationClip* Clip() const { return clip_.get(); }
  // Adds a clip under the name (its own when empty), replacing a clip of that name.
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
  void RemoveClip(std::string_view name);
  // Null when there is no clip of that name.
  const AnimationClip* GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(clips_.size()); }

  // Plays the default clip (or the named one) from its start, also when it is playing already, and
  // stops any other. False, with a warning, when there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  // Stops and rewinds; the pose stays as the last step wrote it.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the playing clip (for a repeating play, the whole time since it started).
  float Time() const;

  AnimationWrapMode wrapMode = AnimationWrapMode::Default;
  // Plays the default clip each time the component is enabled (with its object).
  bool playAutomatically = true;
  float speed = 1.0f;

 protected:
  void OnEnable() override;
  void Advance(float unscaledDelta, float scaledDelta) override;

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    std::vector<AnimationEvent> events;  // the clip's, at normalized times
  };

  int IndexOf(std::string_view name) const;
  void Begin(int index);
  AnimationWrapMode ModeOf(const AnimationClip& clip) const;
  void WritePose(const std::shared_ptr<const AnimationClip>& clip, AnimationWrapMode mode);

  std::shared_ptr<const AnimationClip> clip_;
  std::vector<Entry> clips_;
  int playing_ = -1;           // index into clips_
  double passes_ = 0.0;        // time of the play in lengths of its clip
  bool justStarted_ = false;   // an event at the very start is called on the first step
  unsigned plays_ = 0;         // counts starts and stops, so a walk notices that a callback changed the play
  AnimationEventSender events_;
  AnimationChannels channels_;
  std::vector<PassedEvent> passed_;
};

}  // namespace Engine
