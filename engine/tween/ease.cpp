#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2.0f;

float OutBounce(float t) {
  constexpr float kSpan = 2.75f;
  constexpr float kScale = 7.5625f;
  if (t < 1.0f / kSpan) return kScale * t * t;
  if (t < 2.0f / kSpan) {
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

// The elastic swing: amplitude below 1 would not reach the end value, so it is raised to 1.
float Elastic(float t, float amplitude, float period, bool in) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float shift;
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    shift = period / 4.0f;
  } else {
    shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
  }
  if (in) {
    t -= 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period));
  }
  return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period) + 1.0f;
}

float InOut(float (*in)(float), float t) {
  return t < 0.5f ? in(t * 2.0f) / 2.0f : 1.0f - in((1.0f - t) * 2.0f) / 2.0f;
}

float Power(float t, int power) { return std::pow(t, static_cast<float>(power)); }

constexpr std::array<std::pair<std::string_view, Ease>, 31> kNames{{
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},       {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},   {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},   {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
}};

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  const float s = overshootOrAmplitude;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return Power(t, 2);
    case Ease::OutQuad: return 1.0f - Power(1.0f - t, 2);
    case Ease::InOutQuad: return InOut([](float x) { return Power(x, 2); }, t);
    case Ease::InCubic: return Power(t, 3);
    case Ease::OutCubic: return 1.0f - Power(1.0f - t, 3);
    case Ease::InOutCubic: return InOut([](float x) { return Power(x, 3); }, t);
    case Ease::InQuart: return Power(t, 4);
    case Ease::OutQuart: return 1.0f - Power(1.0f - t, 4);
    case Ease::InOutQuart: return InOut([](float x) { return Power(x, 4); }, t);
    case Ease::InQuint: return Power(t, 5);
    case Ease::OutQuint: return 1.0f - Power(1.0f - t, 5);
    case Ease::InOutQuint: return InOut([](float x) { return Power(x, 5); }, t);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo: return InOut([](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); }, t);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc: return InOut([](float x) { return 1.0f - std::sqrt(1.0f - x * x); }, t);
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // The overshoot is scaled so that each half pulls back as far as the plain curves do.
      const float k = s * 1.525f;
      if (t < 0.5f) {
        const float u = t * 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u - k));
      }
      const float u = t * 2.0f - 2.0f;
      return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InElastic: return Elastic(t, s, period > 0.0f ? period : 0.3f, true);
    case Ease::OutElastic: return Elastic(t, s, period > 0.0f ? period : 0.3f, false);
    case Ease::InOutElastic: {
      const float p = period > 0.0f ? period : 0.45f;
      return t < 0.5f ? 0.5f * Elastic(t * 2.0f, s, p, true) : 0.5f + 0.5f * Elastic(t * 2.0f - 1.0f, s, p, false);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
  }
  return t;
}

bool Easing::Parse(std::string_view name, Ease& ease) {
  for (const auto& [text, value] : kNames) {
    if (text == name) {
      ease = value;
      return true;
    }
  }
  return false;
}

}  // namespace Engine
