#pragma once

#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace Engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light source; directional lights shine along the object's forward axis.
class Light final : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;       // point and spot lights
  float spotAngle = 30.0f;   // degrees
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
