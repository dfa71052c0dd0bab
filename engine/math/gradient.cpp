/*
 * Evaluates a colour ramp whose colour and alpha come from two independent key lists. SetKeys
 * sorts both lists by time, and Evaluate depends on that order when it samples each list through
 * the shared Sample template. The JSON reader builds its gradient through the constructor, so
 * loaded keys pass through the same sort.
 */
#include "engine/math/gradient.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"

namespace Engine {

namespace {
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so keys with equal times keep the order they were given; two keys at 0.5 make a hard
  // step there, and their order decides which colour comes first.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Blend(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
float Blend(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }

// Reads one channel of sorted keys at time; `read` takes the channel value out of a key.
template <typename Key, typename Read>
auto Sample(const std::vector<Key>& keys, float time, GradientMode mode, Read read) {
  // keys must not be empty, as front() and back() are read unchecked; Evaluate tests for that
  // before calling.
  if (time <= keys.front().time) return read(keys.front());
  if (time >= keys.back().time) return read(keys.back());
  // time now lies strictly between the end keys, so the key found is never the first one and right
  // - 1 below exists.
  auto right = std::find_if(keys.begin(), keys.end(), [time](const Key& key) { return key.time >= time; });
  if (mode == GradientMode::Fixed || right->time == time) return read(*right);
  const Key& left = *(right - 1);
  // The divisor is positive since left.time < time < right->time. With keys at 0.2 and 0.6, time
  // 0.3 gives t = 0.25.
  float t = (time - left.time) / (right->time - left.time);
  return Blend(read(left), read(*right), t);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, GradientMode mode)
    : mode_(mode) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
  Color result = Color::White();
  if (!colorKeys_.empty()) {
    result = Sample(colorKeys_, time, mode_, [](const GradientColorKey& key) { return key.color; });
  }
  // Replaces whatever alpha the colour keys produced, also when there are no alpha keys.
  result.a = alphaKeys_.empty() ? 1.0f
                                : Sample(alphaKeys_, time, mode_, [](const GradientAlphaKey& key) { return key.alpha; });
  return result;
}

void to_json(nlohmann::json& json, const GradientColorKey& key) {
  json = nlohmann::json{{"color", key.color}, {"time", key.time}};
}

void from_json(const nlohmann::json& json, GradientColorKey& key) {
  GradientColorKey result;
  result.color = json.value("color", result.color);
  result.time = json.value("time", result.time);
  key = result;
}

void to_json(nlohmann::json& json, const GradientAlphaKey& key) {
  json = nlohmann::json{{"alpha", key.alpha}, {"time", key.time}};
}

void from_json(const nlohmann::json& json, GradientAlphaKey& key) {
  GradientAlphaKey result;
  result.alpha = json.value("alpha", result.alpha);
  result.time = json.value("time", result.time);
  key = result;
}

void to_json(nlohmann::json& json, GradientMode mode) { json = mode == GradientMode::Fixed ? "Fixed" : "Blend"; }

void from_json(const nlohmann::json& json, GradientMode& mode) {
  const auto& name = json.get_ref<const std::string&>();
  if (name == "Blend") {
    mode = GradientMode::Blend;
  } else if (name == "Fixed") {
    mode = GradientMode::Fixed;
  } else {
    throw nlohmann::json::other_error::create(501, "unknown gradient mode \"" + name + "\"", &json);
  }
}

void to_json(nlohmann::json& json, const Gradient& gradient) {
  json = nlohmann::json{{"colorKeys", gradient.ColorKeys()}, {"alphaKeys", gradient.AlphaKeys()}, {"mode", gradient.Mode()}};
}

void from_json(const nlohmann::json& json, Gradient& gradient) {
  gradient = Gradient(json.value("colorKeys", std::vector<GradientColorKey>{}),
                      json.value("alphaKeys", std::vector<GradientAlphaKey>{}), json.value("mode", GradientMode::Blend));
}

}  // namespace Engine
