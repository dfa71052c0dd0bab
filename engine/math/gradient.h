#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"

namespace Engine {

struct GradientColorKey {
  Color color;  // alpha ignored: alpha has keys of its own
  float time = 0.0f;
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode {
  Blend,  // linear between the keys on either side
  Fixed,  // the colour of the first key at or after the time, so each key's colour ends at its time
};

// A colour over 0..1 from separate colour and alpha keys. A value type. Before the first key and
// after the last one the end keys hold; with no colour keys the colour is white, with no alpha keys
// the alpha is 1.
class Gradient {
 public:
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
           GradientMode mode = GradientMode::Blend);

  Color Evaluate(float time) const;

  // Replaces the keys; each list is sorted by time.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }
  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
  GradientMode mode_ = GradientMode::Blend;
};

// JSON form: {"colorKeys": [{"color": {"r": 1, "g": 0, "b": 0}, "time": 0}, ...],
// "alphaKeys": [{"alpha": 1, "time": 0}, ...], "mode": "Blend" | "Fixed"}; missing parts keep their
// defaults.
void to_json(nlohmann::json& json, const GradientColorKey& key);
void from_json(const nlohmann::json& json, GradientColorKey& key);
void to_json(nlohmann::json& json, const GradientAlphaKey& key);
void from_json(const nlohmann::json& json, GradientAlphaKey& key);
void to_json(nlohmann::json& json, GradientMode mode);
void from_json(const nlohmann::json& json, GradientMode& mode);
void to_json(nlohmann::json& json, const Gradient& gradient);
void from_json(const nlohmann::json& json, Gradient& gradient);

}  // namespace Engine
