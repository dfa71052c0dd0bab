/*
 * Reads animation clips from JSON and refuses those that break its rules. AnimationClip::Parse
 * goes through the curves, the events and then the length; its helpers end it by throwing Invalid,
 * which it turns into an error text and an empty result, so no half-filled clip gets out. For each
 * curve, ParseAnimatedProperty finds what is written, ReadOneKey reads the keys and BuildCurve
 * orders them and sets their tangents. AnimationClip::Load reads a resource, runs Parse on it and
 * logs what failed.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/console.h"
#include "engine/resources/resources.h"

namespace Engine {

namespace {

// Thrown inside Parse only, to end it with a reason.
struct Invalid {
  std::string reason;
};

enum class Interpolation { Linear, Step, Smooth };

// Matched exactly, case included. Default is not among the names, so a clip that spells it out is
// refused.
constexpr std::array<std::pair<std::string_view, AnimationWrapMode>, 4> kWrapModes{{
    {"Once", AnimationWrapMode::Once},
    {"Loop", AnimationWrapMode::Loop},
    {"PingPong", AnimationWrapMode::PingPong},
    {"ClampForever", AnimationWrapMode::ClampForever},
}};
constexpr std::array<std::pair<std::string_view, Interpolation>, 3> kInterpolations{{
    {"linear", Interpolation::Linear},
    {"step", Interpolation::Step},
    {"smooth", Interpolation::Smooth},
}};
// Names without their axis: a clip writes "localPosition.x", and ParseAnimatedProperty cuts it at
// the first dot.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 3> kVectorProperties{{
    {"localPosition", AnimatedProperty::LocalPosition},
    {"localEulerAngles", AnimatedProperty::LocalEulerAngles},
    {"localScale", AnimatedProperty::LocalScale},
}};
// Whole names, some with a dot in them, so they have to be compared before a text is cut at its
// dots.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 3> kFlagProperties{{
    {"active", AnimatedProperty::Active},
    {"Collider.enabled", AnimatedProperty::ColliderEnabled},
    {"MeshRenderer.enabled", AnimatedProperty::RendererEnabled},
}};
constexpr std::string_view kMaterialPrefix = "material.";
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Throws when the name is not in the table, so a misspelt word refuses the clip instead of quietly
// choosing a default; `what` only words the message.
template <typename T, std::size_t N>
T Lookup(const std::array<std::pair<std::string_view, T>, N>& table, const std::string& name, const char* what) {
  for (const auto& [text, value] : table) {
    if (text == name) return value;
  }
  throw Invalid{std::string("unknown ") + what + " '" + name + "'"};
}

// Gives the place of a one-letter axis, as 1 for "y" in "xyz", or -1. The size test also keeps an
// empty text away from front().
int AxisIndex(std::string_view axis, std::string_view axes) {
  if (axis.size() != 1) return -1;
  const auto at = axes.find(axis.front());
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// An infinite or undefined time or value would spoil the order of the keys and the slopes worked
// out from them, so it ends the parse.
float ReadFinite(const nlohmann::json& json, const char* what) {
  const float value = json.get<float>();
  if (!std::isfinite(value)) throw Invalid{std::string(what) + " is not a finite number"};
  return value;
}

// A tangent may be "Infinity" for a stepped side (JSON has no infinity); absent is nothing.
std::optional<float> ReadTangent(const nlohmann::json& key, const char* name) {
  auto it = key.find(name);
  if (it == key.end()) return std::nullopt;
  if (it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    if (text == "Infinity") return kInfinity;
    if (text == "-Infinity") return -kInfinity;
    throw Invalid{std::string("the tangent '") + text + "' is not a number"};
  }
  return it->get<float>();
}

// The flags tell a tangent that was given as 0 from one that was left out, which only BuildCurve's
// Smooth case needs to know.
struct ReadKey {
  Keyframe key;
  bool hasIn = false;
  bool hasOut = false;
};

ReadKey ReadOneKey(const nlohmann::json& json) {
  ReadKey read;
  if (json.is_array()) {
    if (json.size() != 2) throw Invalid{"a key written as a list has two numbers, time and value"};
    read.key.time = ReadFinite(json[0], "a key's time");
    read.key.value = ReadFinite(json[1], "a key's value");
    // The short form carries no tangents, so both flags stay false and Smooth fills them in.
    return read;
  }
  if (!json.is_object()) throw Invalid{"a key is neither [time, value] nor an object"};
  // A missing time or value makes at() throw the JSON library's own exception, which Parse catches
  // as well.
  read.key.time = ReadFinite(json.at("time"), "a key's time");
  read.key.value = ReadFinite(json.at("value"), "a key's value");
  if (auto in = ReadTangent(json, "inTangent")) {
    read.key.inTangent = *in;
    read.hasIn = true;
  }
  if (auto out = ReadTangent(json, "outTangent")) {
    read.key.outTangent = *out;
    read.hasOut = true;
  }
  return read;
}

// The two times must differ, which BuildCurve makes sure of before it calls this. Keys (1, 2) and
// (3, 8) give 6 / 2 = 3.
float Slope(const Keyframe& a, const Keyframe& b) { return (b.value - a.value) / (b.time - a.time); }

// Keys in time order with the tangents the interpolation asks for: straight lines between keys,
// steps that hold each key's value, or the keys' own tangents with missing ones smoothed from the
// neighbours (flat at the ends).
AnimationCurve BuildCurve(std::vector<ReadKey> keys, Interpolation interpolation) {
  std::stable_sort(keys.begin(), keys.end(), [](const ReadKey& a, const ReadKey& b) { return a.key.time < b.key.time; });
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].key.time < 0.0f) throw Invalid{"a key lies before 0"};
    // After the sort, equal times are neighbours, so comparing each key with the one before finds
    // every pair.
    if (i > 0 && keys[i].key.time == keys[i - 1].key.time) throw Invalid{"two keys share one time"};
  }
  std::vector<Keyframe> result;
  result.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Keyframe key = keys[i].key;
    const bool hasLeft = i > 0;
    const bool hasRight = i + 1 < keys.size();
    const float left = hasLeft ? Slope(keys[i - 1].key, key) : 0.0f;
    const float right = hasRight ? Slope(key, keys[i + 1].key) : 0.0f;
    switch (interpolation) {
      case Interpolation::Linear:
        // Replaces tangents given in the clip. The slope out of one key is also the slope into the
        // next, as both come from the same pair.
        key.inTangent = left;
        key.outTangent = right;
        break;
      case Interpolation::Step:
        key.inTangent = kInfinity;
        key.outTangent = kInfinity;
        break;
      case Interpolation::Smooth: {
        // The mean of the two slopes: 2 on the left and 4 on the right give 3.
        const float smooth = hasLeft && hasRight ? 0.5f * (left + right) : 0.0f;
        if (!keys[i].hasIn) key.inTangent = smooth;
        if (!keys[i].hasOut) key.outTangent = smooth;
        break;
      }
    }
    result.push_back(key);
  }
  return AnimationCurve(std::move(result));
}

// Every step between slashes needs a name: "Arm/Hand" passes, while "/Arm", "Arm/" and "Arm//Hand"
// do not. The empty path is allowed and means the animated object itself.
bool ValidPath(const std::string& path) {
  if (path.empty()) return true;
  if (path.front() == '/' || path.back() == '/') return false;
  return path.find("//") == std::string::npos;
}

// A missing list counts as an empty one, but an entry of another type is refused. The empty list
// is static because a reference to it is returned.
const nlohmann::json& ArrayOrEmpty(const nlohmann::json& json, const char* key) {
  static const nlohmann::json empty = nlohmann::json::array();
  auto it = json.find(key);
  if (it == json.end()) return empty;
  if (!it->is_array()) throw Invalid{std::string("'") + key + "' is not a list"};
  return *it;
}

std::string Describe(const ClipBinding& binding) {
  return binding.path.empty() ? std::string("the animated object") : "'" + binding.path + "'";
}

}  // namespace

// Tells how many of a channel's four floats are used; AnimationChannels::ApplyOne blends just
// these.
int ClipBinding::Components() const {
  switch (property) {
    case AnimatedProperty::LocalPosition:
    case AnimatedProperty::LocalEulerAngles:
    case AnimatedProperty::LocalScale: return 3;
    case AnimatedProperty::MaterialColor: return 4;
    case AnimatedProperty::Active:
    case AnimatedProperty::ColliderEnabled:
    case AnimatedProperty::RendererEnabled:
    case AnimatedProperty::MaterialFloat: return 1;
  }
  return 1;
}

bool ClipBinding::IsFlag() const {
  return property == AnimatedProperty::Active || property == AnimatedProperty::ColliderEnabled ||
         property == AnimatedProperty::RendererEnabled;
}

// Tries flags, then material properties, then vectors. "localPosition.y" gives LocalPosition with
// component 1, "material._Color.g" gives the colour "_Color" with component 1, and
// "material._Gloss" gives a float. Nothing is returned for a text that fits none of the forms.
std::optional<ParsedProperty> ParseAnimatedProperty(std::string_view text) {
  for (const auto& [name, property] : kFlagProperties) {
    if (text == name) return ParsedProperty{property, {}, 0};
  }
  if (text.starts_with(kMaterialPrefix)) {
    std::string_view rest = text.substr(kMaterialPrefix.size());
    // Only the last dot can set off a colour channel. An ending other than r, g, b or a stays part
    // of the name, so "material.a.speed" is the float "a.speed".
    const auto dot = rest.rfind('.');
    if (dot != std::string_view::npos && dot > 0) {
      const int channel = AxisIndex(rest.substr(dot + 1), "rgba");
      if (channel >= 0) return ParsedProperty{AnimatedProperty::MaterialColor, std::string(rest.substr(0, dot)), channel};
    }
    if (rest.empty() || rest.back() == '.') return std::nullopt;
    return ParsedProperty{AnimatedProperty::MaterialFloat, std::string(rest), 0};
  }
  const auto dot = text.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  for (const auto& [name, property] : kVectorProperties) {
    if (text.substr(0, dot) != name) continue;
    const int axis = AxisIndex(text.substr(dot + 1), "xyz");
    if (axis < 0) return std::nullopt;
    return ParsedProperty{property, {}, axis};
  }
  return std::nullopt;
}

std::optional<AnimationClip> AnimationClip::Parse(const nlohmann::json& json, std::string& error, std::string_view name) {
  AnimationClip clip;
  try {
    if (!json.is_object()) throw Invalid{"the clip is not a JSON object"};
    clip.name_ = json.value("name", std::string(name));
    // A wrapMode decides alone; "loop" is read only when there is none.
    if (auto it = json.find("wrapMode"); it != json.end()) {
      clip.wrapMode_ = Lookup(kWrapModes, it->get<std::string>(), "wrap mode");
    } else if (json.value("loop", false)) {
      clip.wrapMode_ = AnimationWrapMode::Loop;
    }
    // Gathers the time of the last key or event, which is the length of a clip that states none.
    float end = 0.0f;
    for (const auto& entry : ArrayOrEmpty(json, "curves")) {
      ClipCurve curve;
      curve.binding.path = entry.value("path", std::string());
      if (!ValidPath(curve.binding.path)) throw Invalid{"the path '" + curve.binding.path + "' has an empty step"};
      const auto propertyText = entry.at("property").get<std::string>();
      const auto parsed = ParseAnimatedProperty(propertyText);
      if (!parsed) throw Invalid{"unknown property '" + propertyText + "'"};
      curve.binding.property = parsed->property;
      curve.binding.materialProperty = parsed->materialProperty;
      curve.component = parsed->component;
      // Two curves of one component would fill the same slot of a channel, and the later would
      // hide the earlier. Other components of the same property share the binding and are welcome.
      for (const auto& other : clip.curves_) {
        if (other.binding == curve.binding && other.component == curve.component) {
          throw Invalid{"two curves write '" + propertyText + "' of " + Describe(curve.binding)};
        }
      }
      auto interpolation = Lookup(kInterpolations, entry.value("interpolation", std::string("linear")), "interpolation");
      // A flag may change only at its keys: a linear curve from 0 at 0 s to 1 at 1 s would reach
      // 0.5, and so switch on, half way.
      if (curve.binding.IsFlag()) interpolation = Interpolation::Step;
      std::vector<ReadKey> keys;
      for (const auto& key : ArrayOrEmpty(entry, "keys")) keys.push_back(ReadOneKey(key));
      // Keys().back() below relies on there being at least one key.
      if (keys.empty()) throw Invalid{"the curve of '" + propertyText + "' of " + Describe(curve.binding) + " has no keys"};
      try {
        curve.curve = BuildCurve(std::move(keys), interpolation);
      } catch (Invalid& invalid) {
        // BuildCurve does not know whose keys it has, so the curve is named here. The exception is
        // caught by reference, and the bare throw passes on the longer text.
        invalid.reason += " in the curve of '" + propertyText + "' of " + Describe(curve.binding);
        throw;
      }
      end = std::max(end, curve.curve.Keys().back().time);
      clip.curves_.push_back(std::move(curve));
    }
    for (const auto& entry : ArrayOrEmpty(json, "events")) {
      AnimationEvent event;
      event.time = ReadFinite(entry.value("time", nlohmann::json(0.0f)), "an event's time");
      event.functionName = entry.at("function").get<std::string>();
      event.argument = entry.value("argument", std::string());
      if (event.functionName.empty()) throw Invalid{"an event names no function"};
      if (event.time < 0.0f) throw Invalid{"the event '" + event.functionName + "' lies before 0"};
      end = std::max(end, event.time);
      clip.events_.push_back(std::move(event));
    }
    // Stable, so events at the same time keep the order they have in the JSON.
    std::stable_sort(clip.events_.begin(), clip.events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip.length_ = end;
    if (auto it = json.find("length"); it != json.end()) {
      clip.length_ = ReadFinite(*it, "the length");
      // A length may run on past the last key or event but not cut one off: with the last key at
      // 1.5 s, 2 is accepted and 1 is refused.
      if (clip.length_ < end) {
        throw Invalid{"the length " + it->dump() + " ends before the last key or event"};
      }
    }
  } catch (const Invalid& invalid) {
    error = invalid.reason;
    return std::nullopt;
  } catch (const nlohmann::json::exception& exception) {
    error = exception.what();
    return std::nullopt;
  }
  return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(std::string_view resourcePath) {
  const auto slash = resourcePath.rfind('/');
  // The part after the last slash names a clip whose JSON gives no name: "clips/run" becomes
  // "run".
  const auto fileName = slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
  std::string error;
  auto json = Resources::LoadJson(resourcePath, error);
  if (!json) {
    Console::Error("Animation clip '" + std::string(resourcePath) + "' could not be read: " + error);
  } else if (auto clip = Parse(*json, error, fileName)) {
    return std::make_shared<const AnimationClip>(std::move(*clip));
  } else {
    Console::Error("Animation clip '" + std::string(resourcePath) + "' is not valid: " + error);
  }
  // After an error the caller still gets a clip object with the resource's name, so the result is
  // not null in any case.
  auto empty = std::make_shared<AnimationClip>();
  empty->name_ = std::string(fileName);
  return empty;
}

}  // namespace Engine
