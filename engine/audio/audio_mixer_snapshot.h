#pragma once

#include <map>
#include <string>

namespace Engine {

class AudioMixer;

// A stored set of parameter values; moving to it blends every parameter it covers from where it is
// now. Parameters it does not name go back to their defaults.
class AudioMixerSnapshot {
 public:
  AudioMixerSnapshot(AudioMixer& mixer, std::string name, std::map<std::string, float> values)
      : mixer_(&mixer), name_(std::move(name)), values_(std::move(values)) {}

  const std::string& Name() const { return name_; }
  AudioMixer& Mixer() const { return *mixer_; }
  // Blends the mixer's parameters linearly in decibels to this snapshot over `seconds` of unscaled
  // time; zero or less: at once.
  void TransitionTo(float seconds);

  const std::map<std::string, float>& Values() const { return values_; }

 private:
  AudioMixer* mixer_;
  std::string name_;
  std::map<std::string, float> values_;
};

}  // namespace Engine
