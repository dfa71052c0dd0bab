/*
 * Evaluates a curve of time-sorted keys and converts it to and from JSON. Evaluate first folds the
 * time into the key range by the wrap modes, then finds the two keys around it by binary search
 * and blends them with a cubic Hermite polynomial. The constructor sorts and AddKey inserts in
 * place, because the searches and the use of the first and last key as the range depend on that
 * order.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"

namespace Engine {

namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

float Slope(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Ends at the same time would divide by zero, so their slope is 0. From (1, 2) to (3, 6) it is 4
  // / 2 = 2.
  return timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Keys that share a time are kept, in the order given, whereas AddKey refuses them. Between the
  // outer keys such a pair makes a jump: the first ends the segment before it, the last starts the
  // one after.
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  float slope = Slope(timeStart, valueStart, timeEnd, valueEnd);
  return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN must stop here: it compares false with every key, so the search below would return end()
  // and that would be dereferenced.
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  time = WrapTime(time);
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The time now lies strictly between the first and last key, so there is a key on both sides of
  // the position found.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), Keyframe{time, 0, 0, 0}, ByTime);
  return EvaluateSegment(*(right - 1), *right, time);
}

float AnimationCurve::WrapTime(float time) const {
  float start = keys_.front().time;
  float end = keys_.back().time;
  float span = end - start;
  if (span <= 0.0f) return start;
  WrapMode mode;
  if (time < start) {
    mode = preWrapMode_;
  } else if (time > end) {
    mode = postWrapMode_;
  } else {
    // Both ends count as inside, so at exactly the end time a looping curve reads its last key,
    // not its first.
    return time;
  }
  // With keys from 1 to 3, time 3.5 is 2.5 past the start: Loop gives 1 + 0.5 = 1.5, PingPong is
  // on its way back and gives 1 + 1.5 = 2.5.
  switch (mode) {
    case WrapMode::Clamp: return Mathf::Clamp(time, start, end);
    case WrapMode::Loop: return start + Mathf::Repeat(time - start, span);
    case WrapMode::PingPong: return start + Mathf::PingPong(time - start, span);
  }
  return time;
}

float AnimationCurve::EvaluateSegment(const Keyframe& left, const Keyframe& right, float time) const {
  float span = right.time - left.time;
  if (span <= 0.0f) return right.value;
  // An infinite tangent on either side, of either sign, makes a step; in the polynomial it would
  // give infinity or NaN.
  if (std::isinf(left.outTangent) || std::isinf(right.inTangent)) return left.value;
  float s = (time - left.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // At s = 0 only h00 is 1 and at s = 1 only h01, the rest being 0, so the curve meets both keys.
  // With values 0 and 10 and flat tangents, s = 0.25 gives h01 = 0.15625 and a result of 1.5625.
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // Tangents are per unit of time; the Hermite basis wants them per unit of s.
  return h00 * left.value + h10 * span * left.outTangent + h01 * right.value + h11 * span * right.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  // lower_bound finds the first key not earlier than the new one, so this one compare finds a
  // duplicate. Insertion moves the index of later keys up by one.
  if (at != keys_.end() && at->time == key.time) return -1;
  auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

void to_json(nlohmann::json& json, const Keyframe& key) {
  json = nlohmann::json{
      {"time", key.time}, {"value", key.value}, {"inTangent", key.inTangent}, {"outTangent", key.outTangent}};
}

void from_json(const nlohmann::json& json, Keyframe& key) {
  // Filled apart and assigned last, so a field that throws leaves the caller's key as it was.
  Keyframe result;
  result.time = json.value("time", result.time);
  result.value = json.value("value", result.value);
  // Stepped keys are written as "Infinity" strings by hand-edited assets; JSON has no infinity.
  auto tangent = [&json](const char* name) {
    if (!json.contains(name)) return 0.0f;
    const auto& field = json.at(name);
    if (field.is_string()) {
      const auto& text = field.get_ref<const std::string&>();
      if (text == "Infinity") return Mathf::Infinity;
      if (text == "-Infinity") return -Mathf::Infinity;
    }
    // Any other string ends up here and throws, as the library does not convert strings to
    // numbers.
    return field.get<float>();
  };
  result.inTangent = tangent("inTangent");
  result.outTangent = tangent("outTangent");
  key = result;
}

void to_json(nlohmann::json& json, WrapMode mode) {
  switch (mode) {
    case WrapMode::Clamp: json = "Clamp"; return;
    case WrapMode::Loop: json = "Loop"; return;
    case WrapMode::PingPong: json = "PingPong"; return;
  }
}

void from_json(const nlohmann::json& json, WrapMode& mode) {
  const auto& name = json.get_ref<const std::string&>();
  // The aliases are not remembered: a mode read as "Once" is written back as "Clamp".
  if (name == "Clamp" || name == "Once" || name == "ClampForever" || name == "Default") {
    mode = WrapMode::Clamp;
  } else if (name == "Loop") {
    mode = WrapMode::Loop;
  } else if (name == "PingPong") {
    mode = WrapMode::PingPong;
  } else {
    throw nlohmann::json::other_error::create(501, "unknown wrap mode \"" + name + "\"", &json);
  }
}

void to_json(nlohmann::json& json, const AnimationCurve& curve) {
  json = nlohmann::json{{"keys", curve.Keys()}, {"preWrapMode", curve.PreWrapMode()}, {"postWrapMode", curve.PostWrapMode()}};
}

void from_json(const nlohmann::json& json, AnimationCurve& curve) {
  if (json.is_array()) {
    // A bare array carries no wrap modes, so both become Clamp whatever the curve had before.
    curve = AnimationCurve(json.get<std::vector<Keyframe>>());
    return;
  }
  AnimationCurve result(json.value("keys", std::vector<Keyframe>{}));
  result.SetPreWrapMode(json.value("preWrapMode", WrapMode::Clamp));
  result.SetPostWrapMode(json.value("postWrapMode", WrapMode::Clamp));
  curve = std::move(result);
}

}  // namespace Engine
