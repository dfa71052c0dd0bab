#pragma once

#include <string>
#include <vector>

namespace Engine {

enum class ShadowQuality { Disable, HardOnly, All };

// One quality preset: what a level changes in rendering.
struct QualityLevel {
  std::string name;
  ShadowQuality shadows = ShadowQuality::All;
  float shadowDistance = 40.0f;
  int antiAliasing = 0;  // multisample count: 0, 2, 4 or 8
  float lodBias = 1.0f;
  int pixelLightCount = 2;
};

// The four quality presets, indices 0 to 3 from lowest to highest, and the one in force. Switching
// the level applies its preset in full; the setters below change the values in force until the
// next switch, as a game that overrides one setting after choosing a level expects.
class QualitySettings {
 public:
  static constexpr int kLevelCount = 4;

  static std::vector<std::string> Names();
  static int GetQualityLevel();
  // An index outside 0..3 is refused with an error log and changes nothing.
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static void IncreaseLevel() { SetQualityLevel(GetQualityLevel() + 1 < kLevelCount ? GetQualityLevel() + 1 : GetQualityLevel()); }
  static void DecreaseLevel() { SetQualityLevel(GetQualityLevel() > 0 ? GetQualityLevel() - 1 : 0); }
  // The preset at an index as shipped.
  static const QualityLevel& Preset(int index);

  static ShadowQuality Shadows();
  static void SetShadows(ShadowQuality shadows);
  static float ShadowDistance();
  static void SetShadowDistance(float distance);
  static int AntiAliasing();
  static void SetAntiAliasing(int samples);
  static float LodBias();
  static void SetLodBias(float bias);
  static int PixelLightCount();
};

}  // namespace Engine
