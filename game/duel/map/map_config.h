#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"
#include "engine/resources/config_assets.h"

// A 3D vector in a configuration asset is the array [x, y, z]; anything else is a wrong field,
// logged, and the default stays.
template <>
struct nlohmann::adl_serializer<glm::vec3> {
  static void to_json(nlohmann::json& json, const glm::vec3& value);
  static void from_json(const nlohmann::json& json, glm::vec3& value);
};

namespace Game::Gameplay::Level::Maps {

// A map: where its object is packaged, its name and picture, and its look.
struct MapConfig {
  // A sprite name of the packaged sprite sets.
  std::string mapIcon;
  // The map object's resource path; the map object is named after its last part.
  std::string mapPath;
  // Display and identification name: a loaded map object is this level's when its name equals it.
  std::string mapName;
  ::Engine::Color ambientLight;
  // Also the fog colour.
  ::Engine::Color cameraClearColor;
  // The gameplay camera's far clipping distance.
  float cameraFar = 500.0f;
  bool useFog = false;
  // x: fog start distance, y: fog end distance.
  glm::vec3 fogSetting{0.0f, 500.0f, 0.0f};

  const std::string& MapIcon() const { return mapIcon; }
  const std::string& MapPath() const { return mapPath; }
  const std::string& MapName() const { return mapName; }
  ::Engine::Color AmbientLight() const { return ambientLight; }
  ::Engine::Color CameraClearColor() const { return cameraClearColor; }
  float CameraFar() const { return cameraFar; }
  bool UseFog() const { return useFog; }
  // Start and end distances.
  glm::vec2 FogSetting() const { return {fogSetting.x, fogSetting.y}; }
};

ENGINE_CONFIG_FIELDS(MapConfig, mapIcon, mapPath, mapName, ambientLight, cameraClearColor, cameraFar, useFog,
                     fogSetting)

}  // namespace Game::Gameplay::Level::Maps
