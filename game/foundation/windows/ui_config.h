#pragma once

#include <glm/glm.hpp>

#include "engine/ui/canvas_scaler.h"

namespace Utils::UI {

// Canvas settings for a root of windows (a configuration asset).
struct UIConfig {
  float planeDistance = 1.0f;
  ::Engine::CanvasScaler::ScaleMode uiScaleMode = ::Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ::Engine::CanvasScaler::ScreenMatchMode screenMatchMode = ::Engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.5f;
};

}  // namespace Utils::UI
