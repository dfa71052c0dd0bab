#pragma once

#include "engine/math/color.h"

namespace Engine {

class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };

// One scene's lighting environment.
struct SceneRenderSettings {
  Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
};

// The active scene's lighting environment, as game code reads and changes it. Each scene keeps its
// own settings: switching the active scene switches what these functions see.
class RenderSettings {
 public:
  static Color AmbientLight() { return Active().ambientLight; }
  static void SetAmbientLight(Color color) { Active().ambientLight = color; }
  static bool Fog() { return Active().fog; }
  static void SetFog(bool on) { Active().fog = on; }
  static Color FogColor() { return Active().fogColor; }
  static void SetFogColor(Color color) { Active().fogColor = color; }
  static FogMode GetFogMode() { return Active().fogMode; }
  static void SetFogMode(FogMode mode) { Active().fogMode = mode; }
  static float FogDensity() { return Active().fogDensity; }
  static void SetFogDensity(float density) { Active().fogDensity = density; }
  static float FogStartDistance() { return Active().fogStartDistance; }
  static void SetFogStartDistance(float distance) { Active().fogStartDistance = distance; }
  static float FogEndDistance() { return Active().fogEndDistance; }
  static void SetFogEndDistance(float distance) { Active().fogEndDistance = distance; }

  // The settings of the active scene (of a scratch record when no scene is loaded).
  static SceneRenderSettings& Active();
  static SceneRenderSettings& ForScene(const Scene& scene);
};

}  // namespace Engine
