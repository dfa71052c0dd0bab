/*
 * Blends colours channel by channel and converts them to and from JSON, where reading accepts both
 * an object and an array of channels.
 */
#include "engine/math/color.h"

#include <nlohmann/json.hpp>

#include "engine/math/mathf.h"

namespace Engine {

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void to_json(nlohmann::json& json, const Color& color) {
  json = nlohmann::json{{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}

void from_json(const nlohmann::json& json, Color& color) {
  // Filled in first and copied to color at the end, so a throw on bad input leaves the caller's
  // colour as it was.
  Color result;
  if (json.is_array()) {
    if (json.size() < 3 || json.size() > 4) {
      throw nlohmann::json::other_error::create(501, "a colour array has 3 or 4 channels", &json);
    }
    result.r = json.at(0).get<float>();
    result.g = json.at(1).get<float>();
    result.b = json.at(2).get<float>();
    // With three channels alpha stays at its default of 1.
    if (json.size() == 4) result.a = json.at(3).get<float>();
  } else {
    result.r = json.value("r", result.r);
    result.g = json.value("g", result.g);
    result.b = json.value("b", result.b);
    result.a = json.value("a", result.a);
  }
  color = result;
}

}  // namespace Engine
