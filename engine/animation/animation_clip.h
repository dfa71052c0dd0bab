#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_event.h"
#include "engine/math/animation_curve.h"

namespace Engine {

// What a clip curve writes on the object it reaches by path.
enum class AnimatedProperty : std::uint8_t {
  LocalPosition,     // x, y, z
  LocalEulerAngles,  // x, y, z in degrees; written as one rotation
  LocalScale,        // x, y, z
  Active,            // the object's own active flag
  ColliderEnabled,   // every collider on the object
  RendererEnabled,   // the mesh renderer on the object
  MaterialColor,     // r, g, b, a of a colour in the mesh renderer's property block
  MaterialFloat,     // a float in the mesh renderer's property block
};

// Where a curve writes: one property of the object at `path` below the animated object.
struct ClipBinding {
  std::string path;  // child names joined by '/'; empty for the animated object itself
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::string materialProperty;  // the shader property name ("_Color") of the material kinds

  // How many float components the property has (3 for positions, 4 for colours, else 1).
  int Components() const;
  // An on/off property: sampled as a step and read as on at 0.5 and above.
  bool IsFlag() const;

  friend bool operator==(const ClipBinding&, const ClipBinding&) = default;
};

struct ClipCurve {
  ClipBinding binding;
  int component = 0;  // x, y, z or r, g, b, a
  AnimationCurve curve;
};

// How a clip's time runs on past its length when an Animation component plays it (an animator's
// state says for itself whether it loops; a clip that loops makes its states loop by default).
enum class AnimationWrapMode : std::uint8_t {
  Default,       // on an Animation component: the clip's own mode
  Once,          // stops at the end, holding the last pose
  Loop,          // starts over
  PingPong,      // runs back and forth
  ClampForever,  // holds the last pose and goes on playing
};

// Keyed curves of properties of an object and its children, with events at times in seconds, read
// from JSON (the format is in docs/engine-animation.md). A value type, shared between players
// through shared_ptr<const AnimationClip>.
class AnimationClip {
 public:
  // The clip of a packaged JSON resource. When it is missing or not valid an error is logged and the
  // clip is empty (it moves nothing and has no length); never null.
  static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
  // Nothing when the JSON does not describe a valid clip; `error` says why. `name` is used when the
  // JSON names none.
  static std::optional<AnimationClip> Parse(const nlohmann::json& json, std::string& error,
                                            std::string_view name = {});

  const std::string& Name() const { return name_; }
  float Length() const { return length_; }
  AnimationWrapMode WrapMode() const { return wrapMode_; }
  bool IsLooping() const { return wrapMode_ == AnimationWrapMode::Loop; }
  const std::vector<ClipCurve>& Curves() const { return curves_; }
  // In time order.
  const std::vector<AnimationEvent>& Events() const { return events_; }
  bool Empty() const { return curves_.empty() && events_.empty(); }

 private:
  std::string name_;
  float length_ = 0.0f;
  AnimationWrapMode wrapMode_ = AnimationWrapMode::Once;
  std::vector<ClipCurve> curves_;
  std::vector<AnimationEvent> events_;
};

// "localPosition.x", "active", "material._Color.a"...: the binding's property and component, or
// nothing when the text names no property a clip can animate.
struct ParsedProperty {
  AnimatedProperty property;
  std::string materialProperty;
  int component = 0;
};
std::optional<ParsedProperty> ParseAnimatedProperty(std::string_view text);

}  // namespace Engine
