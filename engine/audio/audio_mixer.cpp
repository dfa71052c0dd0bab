/*
 * Reads a mixer definition into a tree of groups, a flat list of decibel parameters and a set of
 * snapshots. Each group points at one parameter for its volume, and its gain is the product of the
 * gains from itself up to the root. Snapshots set targets for all parameters, and one blend clock
 * shared by the mixer moves them there. A value set by `SetFloat` hides the blended one until it
 * is cleared.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/console.h"
#include "engine/resources/resources.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {

constexpr std::string_view kBadMixer = "Audio mixer '{0}' is not valid: ";

std::string BadMixerMessage(std::string_view name, const std::string& reason) {
  std::string message(kBadMixer);
  message.replace(message.find("{0}"), 3, name);
  return message + reason;
}

// Mixer blends run on unscaled time: a slowed game does not slow its music fades.
double Now() {
  World* world = World::TryCurrent();
  return world != nullptr ? world->Clocks().unscaledTime : 0.0;
}

// Empty for anything but a finite number, so text, bools and null are refused by the callers with
// their own message.
std::optional<float> ReadDb(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return static_cast<float>(number);
}

// Hands out a pointer into the mixer that keeps the mixer alive while it is held.
template <typename T>
std::shared_ptr<T> Share(AudioMixer& mixer, T* part) {
  return std::shared_ptr<T>(mixer.weak_from_this().lock(), part);
}

}  // namespace

// Amplitude gain: 0 dB gives 1 and -20 dB gives 0.1. Levels above `kMaxDb` count as `kMaxDb`.
float AudioMixer::DbToGain(float decibels) {
  // Written as a negated comparison so that NaN also ends up silent.
  if (!(decibels > kSilenceDb)) return 0.0f;
  return std::pow(10.0f, std::min(decibels, kMaxDb) / 20.0f);
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string name, const nlohmann::json& definition) {
  auto mixer = std::make_shared<AudioMixer>();
  mixer->SetName(name);
  std::string error;
  // A failed `Define` can leave the mixer partly filled, so it is dropped here and not returned.
  if (!mixer->Define(definition, error)) {
    Console::Error(BadMixerMessage(name, error));
    return nullptr;
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(std::string_view path) {
  std::string error;
  auto json = Resources::LoadJson(path, error);
  if (!json) {
    Console::Error(BadMixerMessage(path, error));
    return nullptr;
  }
  const auto slash = path.rfind('/');
  return FromJson(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)), *json);
}

// Fills an empty mixer in dependency order: groups, extra parameters, snapshots, start snapshot.
// On failure it returns false at the first problem with the reason in `error`.
bool AudioMixer::Define(const nlohmann::json& definition, std::string& error) {
  if (!definition.is_object()) {
    error = "the definition is not a JSON object";
    return false;
  }
  auto groups = definition.find("groups");
  if (groups == definition.end() || !groups->is_array() || groups->empty()) {
    error = "\"groups\" must be a non-empty array";
    return false;
  }
  // Spans groups and the "parameters" object, so an exposed name is unique in the whole mixer.
  // Snapshots are later checked against it.
  std::set<std::string, std::less<>> exposedNames;
  auto expose = [&](const std::string& parameter, float value) {
    if (!exposedNames.insert(parameter).second) {
      error = "parameter '" + parameter + "' is exposed twice";
      return false;
    }
    // Default, blend start and blend end are all the same value, so the parameter stands still
    // until the first transition.
    parameters_.push_back({parameter, value, std::nullopt, value, value});
    return true;
  };
  for (const auto& group : *groups) {
    if (!group.is_object() || !group.contains("name") || !group["name"].is_string()) {
      error = "every group needs a \"name\" text";
      return false;
    }
    const std::string groupName = group["name"].get<std::string>();
    if (std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g->Name() == groupName; })) {
      error = "group '" + groupName + "' is defined twice";
      return false;
    }
    std::optional<int> parent;
    if (group.contains("parent")) {
      if (!group["parent"].is_string()) {
        error = "the parent of group '" + groupName + "' is not a text";
        return false;
      }
      const std::string parentName = group["parent"].get<std::string>();
      // Only groups already read are searched. A parent therefore has a lower index than its
      // child, which rules out cycles and lets the walks up the tree end.
      auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g->Name() == parentName; });
      if (it == groups_.end()) {
        error = "group '" + groupName + "' names parent '" + parentName + "', which is not defined before it";
        return false;
      }
      parent = static_cast<int>(it - groups_.begin());
    } else if (!groups_.empty()) {
      // The first group is the root and has no earlier group to name; every later one must name a
      // parent.
      error = "group '" + groupName + "' has no parent; only the first group is the root";
      return false;
    }
    float volume = 0.0f;
    if (group.contains("volume")) {
      auto read = ReadDb(group["volume"]);
      if (!read) {
        error = "the volume of group '" + groupName + "' is not a number";
        return false;
      }
      volume = *read;
    }
    // Index of the parameter about to be added. It stays right because both branches below append
    // exactly one.
    const int parameter = static_cast<int>(parameters_.size());
    if (group.contains("exposed")) {
      if (!group["exposed"].is_string() || group["exposed"].get<std::string>().empty()) {
        error = "the exposed name of group '" + groupName + "' is not a text";
        return false;
      }
      if (!expose(group["exposed"].get<std::string>(), volume)) return false;
    } else {
      // A group without an exposed name still needs a parameter for its volume. Its name stays
      // empty, and `FindParameter` refuses empty names, so it cannot be reached from outside.
      parameters_.push_back({std::string(), volume, std::nullopt, volume, volume});
    }
    groups_.push_back(std::make_unique<AudioMixerGroup>(*this, groupName, parent, parameter));
  }
  if (auto extra = definition.find("parameters"); extra != definition.end()) {
    if (!extra->is_object()) {
      error = "\"parameters\" must be an object of names and decibels";
      return false;
    }
    // These belong to no group; they can be set, read and blended like the volumes.
    for (const auto& [parameter, value] : extra->items()) {
      auto read = ReadDb(value);
      if (!read) {
        error = "parameter '" + parameter + "' is not a number";
        return false;
      }
      if (!expose(parameter, *read)) return false;
    }
  }
  if (auto snapshots = definition.find("snapshots"); snapshots != definition.end()) {
    if (!snapshots->is_array()) {
      error = "\"snapshots\" must be an array";
      return false;
    }
    for (const auto& snapshot : *snapshots) {
      if (!snapshot.is_object() || !snapshot.contains("name") || !snapshot["name"].is_string()) {
        error = "every snapshot needs a \"name\" text";
        return false;
      }
      std::map<std::string, float> values;
      if (auto found = snapshot.find("values"); found != snapshot.end()) {
        if (!found->is_object()) {
          error = "the values of snapshot '" + snapshot["name"].get<std::string>() + "' are not an object";
          return false;
        }
        for (const auto& [parameter, value] : found->items()) {
          auto read = ReadDb(value);
          // Needs the groups and extra parameters to be complete, since a name they do not expose
          // makes the definition invalid.
          if (!read || !exposedNames.contains(parameter)) {
            error = "snapshot '" + snapshot["name"].get<std::string>() + "' sets '" + parameter +
                    "', which is not an exposed parameter with a number";
            return false;
          }
          values[parameter] = *read;
        }
      }
      snapshots_.push_back(std::make_unique<AudioMixerSnapshot>(*this, snapshot["name"].get<std::string>(), std::move(values)));
    }
  }
  // Comes last because it looks up a snapshot and sets every parameter. With 0 seconds the mixer
  // starts at the snapshot's values without a fade.
  if (auto start = definition.find("startSnapshot"); start != definition.end()) {
    auto snapshot = start->is_string() ? FindSnapshot(start->get<std::string>()) : nullptr;
    if (!snapshot) {
      error = "the start snapshot is not one of the snapshots";
      return false;
    }
    TransitionTo(*snapshot, 0.0f);
  }
  return true;
}

float AudioMixer::BlendProgress() const {
  // No blend or an immediate one counts as finished, which also avoids dividing by zero.
  if (blendSeconds_ <= 0.0) return 1.0f;
  const double progress = (Now() - blendStart_) / blendSeconds_;
  return static_cast<float>(std::clamp(progress, 0.0, 1.0));
}

// The value that is heard: the override if there is one, else the blended value.
float AudioMixer::ParameterValue(int index) const {
  const Parameter& parameter = parameters_[static_cast<std::size_t>(index)];
  return parameter.overrideValue ? *parameter.overrideValue : TrackValue(index);
}

// Blends linearly in decibels, not in gain: from -20 to 0 at progress 0.25 gives -15. Ignores the
// override.
float AudioMixer::TrackValue(int index) const {
  const Parameter& parameter = parameters_[static_cast<std::size_t>(index)];
  return parameter.from + (parameter.to - parameter.from) * BlendProgress();
}

std::optional<int> AudioMixer::FindParameter(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

// False when the name is not exposed or the value is not finite; nothing changes then.
bool AudioMixer::SetFloat(std::string_view name, float decibels) {
  auto index = FindParameter(name);
  if (!index || !std::isfinite(decibels)) return false;
  parameters_[static_cast<std::size_t>(*index)].overrideValue = decibels;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
  auto index = FindParameter(name);
  if (!index) return std::nullopt;
  return ParameterValue(*index);
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto index = FindParameter(name);
  if (!index) return false;
  // The value returns at once to wherever the blend is now, not to what it was when the override
  // was set.
  parameters_[static_cast<std::size_t>(*index)].overrideValue.reset();
  return true;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
  // Blends start from where each value is now, so a transition that interrupts another is smooth.
  // A value held by SetFloat still moves underneath, ready for ClearFloat.
  std::vector<float> current(parameters_.size());
  // Has to be read before the blend clock is restarted below, since `TrackValue` depends on it. A
  // blend from -20 to 0 interrupted halfway continues from -10.
  for (std::size_t i = 0; i < parameters_.size(); ++i) current[i] = TrackValue(static_cast<int>(i));
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    Parameter& parameter = parameters_[i];
    parameter.from = current[i];
    // No snapshot can name these, so they head for their default.
    if (parameter.name.empty()) {
      parameter.to = parameter.defaultValue;
      continue;
    }
    auto value = snapshot.Values().find(parameter.name);
    // A parameter the snapshot leaves out goes to its default, not to its present value. The
    // result does not depend on which snapshot was active before.
    parameter.to = value != snapshot.Values().end() ? value->second : parameter.defaultValue;
  }
  blendStart_ = Now();
  // Negative, zero and non-finite times all mean an immediate change.
  blendSeconds_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

// Needs a defined mixer; `Define` accepts no empty group list, and the root is its first entry.
std::shared_ptr<AudioMixerGroup> AudioMixer::Root() { return Share(*this, groups_.front().get()); }

// Names from the root down, such as "Master/Music", built by putting each parent in front.
std::string AudioMixer::PathOf(const AudioMixerGroup& group) const {
  std::string path = group.Name();
  for (auto parent = group.parent_; parent; parent = groups_[static_cast<std::size_t>(*parent)]->parent_) {
    path = groups_[static_cast<std::size_t>(*parent)]->Name() + "/" + path;
  }
  return path;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  for (const auto& group : groups_) {
    // A plain substring test on the full path: "Music" also matches "Master/Music/Battle", so
    // children are found along with their parent. An empty text matches every group.
    if (PathOf(*group).find(subPath) != std::string::npos) found.push_back(Share(*this, group.get()));
  }
  return found;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) {
  for (const auto& snapshot : snapshots_) {
    if (snapshot->Name() == name) return Share(*this, snapshot.get());
  }
  return nullptr;
}

float AudioMixerGroup::VolumeDb() const { return mixer_->ParameterValue(volumeParameter_); }

// Multiplying gains adds decibels: a group at -20 dB under a root at -20 dB gives 0.1 * 0.1 =
// 0.01, or -40 dB. A silent ancestor makes the whole product 0. The cap at `kMaxDb` applies to
// each group, not to the sum.
float AudioMixerGroup::Gain() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* group = this; group != nullptr;
       group = group->parent_ ? mixer_->groups_[static_cast<std::size_t>(*group->parent_)].get() : nullptr) {
    gain *= AudioMixer::DbToGain(group->VolumeDb());
  }
  return gain;
}

void AudioMixerSnapshot::TransitionTo(float seconds) { mixer_->TransitionTo(*this, seconds); }

}  // namespace Engine
