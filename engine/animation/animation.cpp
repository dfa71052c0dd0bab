/*
 * Keeps a list of named clips and moves one play through one of them. Play only picks the entry
 * and resets the play's state; each Advance then moves the time, sends the events passed and
 * writes the pose through channels_. Time is counted in passes_, in lengths of the clip, so 1.5 is
 * half way through the second pass.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/console.h"
#include "engine/core/ref.h"

namespace Engine {

void Animation::SetClip(std::shared_ptr<const AnimationClip> clip) {
  clip_ = clip;
  if (clip_ && std::none_of(clips_.begin(), clips_.end(), [&](const Entry& entry) { return entry.clip == clip_; })) {
    AddClip(std::move(clip));
  }
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, std::string name) {
  if (!clip) {
    Console::Warning("Animation.AddClip: no clip given to '" + GameObject().Name() + "'", this);
    return;
  }
  Entry entry{name.empty() ? clip->Name() : std::move(name), clip, clip->Events()};
  const float length = clip->Length();
  // Scaled to the unit of passes_: an event at 0.5 s of a 2 s clip is stored at 0.25. In a clip
  // without length all events lie at 0, which avoids a division by zero.
  for (auto& event : entry.events) event.time = length > 0.0f ? event.time / length : 0.0f;
  if (const int index = IndexOf(entry.name); index >= 0) {
    // Replaced in place, so the indices hold and a play of this name goes on with the new clip
    // from the same passes_.
    clips_[static_cast<std::size_t>(index)] = std::move(entry);
    channels_.Clear();
  } else {
    clips_.push_back(std::move(entry));
  }
}

void Animation::RemoveClip(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) return;
  if (playing_ == index) Stop();
  // The entries behind the removed one move down, and the index follows its clip: playing 3 and
  // removing 1 leaves 2.
  if (playing_ > index) --playing_;
  clips_.erase(clips_.begin() + index);
  channels_.Clear();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? nullptr : clips_[static_cast<std::size_t>(index)].clip.get();
}

int Animation::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Animation::Play() {
  if (!clip_) {
    Console::Warning("Animation.Play: '" + GameObject().Name() + "' has no default clip", this);
    return false;
  }
  auto it = std::find_if(clips_.begin(), clips_.end(), [&](const Entry& entry) { return entry.clip == clip_; });
  if (it == clips_.end()) {
    AddClip(clip_);
    it = clips_.end() - 1;
  }
  Begin(static_cast<int>(it - clips_.begin()));
  return true;
}

bool Animation::Play(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Console::Warning("Animation.Play: '" + GameObject().Name() + "' has no clip '" + std::string(name) + "'", this);
    return false;
  }
  Begin(index);
  return true;
}

void Animation::Begin(int index) {
  playing_ = index;
  passes_ = 0.0;
  justStarted_ = true;
  // Counted also when the same clip starts again, so that an Advance still sending events sees the
  // restart and breaks off.
  ++plays_;
}

void Animation::Stop() {
  playing_ = -1;
  passes_ = 0.0;
  ++plays_;
}

void Animation::Stop(std::string_view name) {
  if (IsPlaying(name)) Stop();
}

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && clips_[static_cast<std::size_t>(playing_)].name == name;
}

float Animation::Time() const {
  if (playing_ < 0) return 0.0f;
  return static_cast<float>(passes_ * clips_[static_cast<std::size_t>(playing_)].clip->Length());
}

AnimationWrapMode Animation::ModeOf(const AnimationClip& clip) const {
  const auto mode = wrapMode != AnimationWrapMode::Default ? wrapMode : clip.WrapMode();
  return mode == AnimationWrapMode::Default ? AnimationWrapMode::Once : mode;
}

void Animation::OnEnable() {
  AnimatedBehaviour::OnEnable();
  // Disabling does not end a play, so one that was under way carries on from where it was instead
  // of starting over.
  if (playAutomatically && clip_ && !IsPlaying()) Play();
}

void Animation::Advance(float /*unscaledDelta*/, float scaledDelta) {
  if (playing_ < 0) return;
  const auto& entry = clips_[static_cast<std::size_t>(playing_)];
  // Held for the step: an event may remove the clip or start another.
  const std::shared_ptr<const AnimationClip> clip = entry.clip;
  const auto mode = ModeOf(*clip);
  const double length = clip->Length();
  const double from = passes_;
  // Still in seconds; divided by the length it becomes passes, so 0.1 s at speed 1 moves a 2 s
  // clip by 0.05. A negative speed holds the play still.
  const double rate = static_cast<double>(scaledDelta) * std::max(0.0f, speed);
  // A clip without length is played through as soon as it starts.
  passes_ = length > 0.0 ? from + rate / length : std::max(from, 1.0);
  const PassMode passMode = mode == AnimationWrapMode::Loop       ? PassMode::Loop
                            : mode == AnimationWrapMode::PingPong ? PassMode::PingPong
                                                                  : PassMode::Single;
  passed_.clear();
  CollectPassedEvents(entry.events, from, passes_, passMode, justStarted_, passed_);
  justStarted_ = false;
  if (!passed_.empty()) {
    // Copied before any is sent, because a receiver may replace or remove the entry whose events
    // passed_ points to.
    std::vector<AnimationEvent> due;
    for (const auto& passed : passed_) due.push_back(*passed.event);
    Ref<Animation> self(this);
    const unsigned play = plays_;
    for (auto& event : due) {
      events_.Send(*this, std::move(event), "Animation");
      // The reference is tested first, since plays_ cannot be read once a receiver has destroyed
      // this component. If the play changed, its remaining events and its pose no longer apply.
      if (!self || plays_ != play) return;
    }
  }
  // Written before the stop, so that a Once play leaves the clip's end on the object.
  WritePose(clip, mode);
  if (mode == AnimationWrapMode::Once && passes_ >= 1.0) Stop();
}

void Animation::WritePose(const std::shared_ptr<const AnimationClip>& clip, AnimationWrapMode mode) {
  double at = std::min(passes_, 1.0);
  if (mode == AnimationWrapMode::Loop) {
    // Keeps the fraction of the current pass: 2.25 gives 0.25, and exactly 1 shows the start
    // again.
    at = passes_ - std::floor(passes_);
  } else if (mode == AnimationWrapMode::PingPong) {
    const double pass = std::floor(passes_);
    const double into = passes_ - pass;
    // Odd passes run backwards: at 1.25 the pass is 1 and the clip stands at 0.75.
    at = std::fmod(pass, 2.0) != 0.0 ? 1.0 - into : into;
  }
  channels_.BeginSample();
  channels_.Sample(clip, static_cast<float>(at * clip->Length()), 1);
  channels_.Apply(Transform(), std::nullopt);
}

}  // namespace Engine
