#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_mixer_snapshot.h"
#include "engine/core/object.h"

namespace Engine {

// A tree of groups with exposed parameters in decibels and snapshots, read from a JSON asset:
//
//   { "groups": [ { "name": "Master", "volume": 0 },
//                 { "name": "Music", "parent": "Master", "volume": -6, "exposed": "MusicVolume" } ],
//     "parameters": { "Duck": 0 },
//     "snapshots": [ { "name": "Menu", "values": { "MusicVolume": -20 } } ],
//     "startSnapshot": "Menu" }
//
// The first group is the root; a parent must be listed before its children (which also rules out
// cycles). A group's "volume" is its default in dB; "exposed" names the parameter that drives it.
// A group that is not exposed keeps its default. SetFloat takes an exposed parameter out of the
// snapshots' hands until ClearFloat gives it back, so a scripted fade and a snapshot move never
// fight over one value.
//
// Decibels map to gain as 10^(dB/20), clamped to [-80, +20] dB, and -80 dB is silence.
class AudioMixer : public Object, public std::enable_shared_from_this<AudioMixer> {
 public:
  static constexpr float kSilenceDb = -80.0f;
  static constexpr float kMaxDb = 20.0f;

  static float DbToGain(float decibels);

  // Malformed definitions: error log, null.
  static std::shared_ptr<AudioMixer> FromJson(std::string name, const nlohmann::json& definition);
  static std::shared_ptr<AudioMixer> Load(std::string_view path);

  AudioMixer() = default;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Returns false (nothing changes) when no exposed parameter has the name.
  bool SetFloat(std::string_view name, float decibels);
  std::optional<float> GetFloat(std::string_view name) const;
  bool ClearFloat(std::string_view name);

  std::shared_ptr<AudioMixerGroup> Root();
  // Groups whose path from the root ("Master/Music") contains the text, in definition order; the
  // empty text matches every group.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath);
  std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name);

  // Called by AudioMixerSnapshot; see there.
  void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);

 private:
  friend class AudioMixerGroup;

  struct Parameter {
    std::string name;  // empty for a group volume nobody exposed
    float defaultValue = 0.0f;
    std::optional<float> overrideValue;
    float from = 0.0f;  // where the running blend started
    float to = 0.0f;    // where it ends (and the value once it has)
  };

  float ParameterValue(int index) const;
  // The value the snapshots give, whatever SetFloat holds.
  float TrackValue(int index) const;
  std::optional<int> FindParameter(std::string_view name) const;
  std::string PathOf(const AudioMixerGroup& group) const;
  // The blend's progress in [0, 1].
  float BlendProgress() const;
  bool Define(const nlohmann::json& definition, std::string& error);

  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
  std::vector<Parameter> parameters_;
  double blendStart_ = 0.0;
  double blendSeconds_ = 0.0;
};

}  // namespace Engine
