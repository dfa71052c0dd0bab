/*
 * Keeps a fixed table of presets and applies them to the current world's render registry. Choosing
 * a level copies its preset into the registry's values in force, and the getters and setters work
 * on that copy. An override therefore leaves the table untouched and lasts until the next switch.
 */
#include "engine/render/quality_settings.h"

#include <array>

#include "engine/core/console.h"
#include "engine/render/render_registry.h"

namespace Engine {

namespace {

// Values follow the field order of QualityLevel: name, shadows, shadow distance, multisample
// count, LOD bias, pixel light count.
const std::array<QualityLevel, QualitySettings::kLevelCount>& Presets() {
  static const std::array<QualityLevel, QualitySettings::kLevelCount> presets = {{
      {"Low", ShadowQuality::Disable, 15.0f, 0, 0.4f, 0},
      {"Medium", ShadowQuality::HardOnly, 20.0f, 0, 0.7f, 1},
      {"High", ShadowQuality::All, 40.0f, 2, 1.0f, 2},
      {"Ultra", ShadowQuality::All, 150.0f, 4, 2.0f, 4},
  }};
  return presets;
}

}  // namespace

std::vector<std::string> QualitySettings::Names() {
  std::vector<std::string> names;
  for (const auto& preset : Presets()) names.push_back(preset.name);
  return names;
}

const QualityLevel& QualitySettings::Preset(int index) {
  // Clamps where SetQualityLevel refuses: -1 gives "Low" and 9 gives "Ultra". It reads only the
  // table, never the registry, because the registry's constructor calls it.
  return Presets()[static_cast<std::size_t>(index < 0 ? 0 : (index >= kLevelCount ? kLevelCount - 1 : index))];
}

int QualitySettings::GetQualityLevel() { return RenderRegistry::Current().qualityLevel; }

// The second argument is ignored: a switch applies the whole preset either way.
void QualitySettings::SetQualityLevel(int index, bool) {
  if (index < 0 || index >= kLevelCount) {
    Console::Error("Quality level " + std::to_string(index) + " does not exist; levels are 0 to " +
                   std::to_string(kLevelCount - 1));
    return;
  }
  auto& registry = RenderRegistry::Current();
  registry.qualityLevel = index;
  // Overwrites all values in force, so choosing the current level again also drops earlier
  // overrides.
  registry.qualityInForce = Preset(index);
}

ShadowQuality QualitySettings::Shadows() { return RenderRegistry::Current().qualityInForce.shadows; }
void QualitySettings::SetShadows(ShadowQuality shadows) { RenderRegistry::Current().qualityInForce.shadows = shadows; }
float QualitySettings::ShadowDistance() { return RenderRegistry::Current().qualityInForce.shadowDistance; }
void QualitySettings::SetShadowDistance(float distance) {
  // A negative distance is stored as 0.
  RenderRegistry::Current().qualityInForce.shadowDistance = distance < 0.0f ? 0.0f : distance;
}
int QualitySettings::AntiAliasing() { return RenderRegistry::Current().qualityInForce.antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
  // Multisampling takes 0, 2, 4 or 8 samples; anything else rounds down to the nearest of those.
  int allowed = 0;
  // The last step that fits wins: 6 passes 2 and 4 but not 8, so it gives 4; 1 gives 0 and 16
  // gives 8.
  for (int s : {2, 4, 8}) allowed = samples >= s ? s : allowed;
  RenderRegistry::Current().qualityInForce.antiAliasing = allowed;
}
float QualitySettings::LodBias() { return RenderRegistry::Current().qualityInForce.lodBias; }
void QualitySettings::SetLodBias(float bias) { RenderRegistry::Current().qualityInForce.lodBias = bias; }
int QualitySettings::PixelLightCount() { return RenderRegistry::Current().qualityInForce.pixelLightCount; }

}  // namespace Engine
