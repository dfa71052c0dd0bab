#pragma once

#include <optional>
#include <string>

namespace Engine {

class AudioMixer;

// One bus in a mixer's tree. Sources routed to it are scaled by its volume and by every ancestor's.
// Groups live inside their mixer; the shared pointers the mixer hands out keep the mixer alive.
class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer& mixer, std::string name, std::optional<int> parent, int volumeParameter)
      : mixer_(&mixer), name_(std::move(name)), parent_(parent), volumeParameter_(volumeParameter) {}

  const std::string& Name() const { return name_; }
  AudioMixer& Mixer() const { return *mixer_; }
  // The group's own volume in decibels, as the mixer's parameters read now.
  float VolumeDb() const;
  // The linear gain of the path from this group to the root: the product of every group's gain.
  float Gain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  std::string name_;
  std::optional<int> parent_;
  int volumeParameter_;
};

}  // namespace Engine
