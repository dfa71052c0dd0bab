#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

// One key of a curve. Tangents are slopes (value per unit of time) on the key's two sides; an
// infinite tangent makes the segment a step that holds the left key's value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

// How a curve reads outside its first and last key.
enum class WrapMode {
  Clamp,     // the end key's value
  Loop,      // the key span repeats
  PingPong,  // the key span repeats, every other time backwards
};

// A value over time made of keys joined by cubic Hermite segments. A value type: copies are
// independent. An empty curve reads 0 everywhere; a curve of one key reads that key's value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line between two points (both tangents the line's slope).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // A flat line.
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  // An S-curve with flat tangents at both ends.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;

  // Inserts the key in time order and returns its index; a key at a time already taken is refused
  // with -1.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  void RemoveKey(int index);
  const std::vector<Keyframe>& Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }

  WrapMode PreWrapMode() const { return preWrapMode_; }
  WrapMode PostWrapMode() const { return postWrapMode_; }
  void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  float WrapTime(float time) const;
  float EvaluateSegment(const Keyframe& left, const Keyframe& right, float time) const;

  std::vector<Keyframe> keys_;  // sorted by time
  WrapMode preWrapMode_ = WrapMode::Clamp;
  WrapMode postWrapMode_ = WrapMode::Clamp;
};

// JSON form: {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...],
// "preWrapMode": "Clamp", "postWrapMode": "Loop"}; a bare array is read as the keys. Missing key
// fields and wrap modes keep their defaults; wrap modes are "Clamp" ("Once", "ClampForever" and
// "Default" read as Clamp), "Loop" and "PingPong". Keys are sorted by time on reading.
void to_json(nlohmann::json& json, const Keyframe& key);
void from_json(const nlohmann::json& json, Keyframe& key);
void to_json(nlohmann::json& json, WrapMode mode);
void from_json(const nlohmann::json& json, WrapMode& mode);
void to_json(nlohmann::json& json, const AnimationCurve& curve);
void from_json(const nlohmann::json& json, AnimationCurve& curve);

}  // namespace Engine
