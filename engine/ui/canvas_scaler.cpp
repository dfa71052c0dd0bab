/*
 * Turns the screen's size or density into a canvas scale factor and a sprite density. Handle runs
 * on enable and on each update, reads the screen afresh and hands it to the two compute methods,
 * which depend just on their arguments and the settings. Canvases that are nested or in world
 * space are left alone.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/input/screen.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"

namespace Engine {

namespace {
// A degenerate reference or screen size would make log2 meaningless; treat it as one pixel.
float SafeLog2(float value) { return std::log2(std::max(value, 1e-6f)); }
}  // namespace

// The number of units in one inch, so a dpi divided by it gives pixels per unit.
float CanvasScaler::TargetDpi() const {
  switch (physicalUnit) {
    case Unit::Centimeters: return 2.54f;
    case Unit::Millimeters: return 25.4f;
    case Unit::Inches: return 1.0f;
    case Unit::Points: return 72.0f;
    case Unit::Picas: return 6.0f;
  }
  return 1.0f;
}

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize, float screenDpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ScaleWithScreenSize: {
      const float widthLog = SafeLog2(screenSize.x / std::max(referenceResolution.x, 1e-6f));
      const float heightLog = SafeLog2(screenSize.y / std::max(referenceResolution.y, 1e-6f));
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
          // For an 800x600 reference, a 1600x600 screen has logs 1 and 0, so a match of 0.5 gives
          // 2^0.5, about 1.41.
          return std::exp2(widthLog + (heightLog - widthLog) * match);
        }
        case ScreenMatchMode::Expand:
          // The smaller ratio keeps the whole reference area on screen: 1600x600 gives min(2, 1) =
          // 1, where Shrink gives 2.
          return std::min(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
        case ScreenMatchMode::Shrink:
          return std::max(screenSize.x / referenceResolution.x, screenSize.y / referenceResolution.y);
      }
      return 1.0f;
    }
    case ScaleMode::ConstantPhysicalSize: {
      const float dpi = screenDpi > 0.0f ? screenDpi : fallbackScreenDPI;
      // In points at 96 dpi this is 96 / 72, about 1.33.
      return dpi / TargetDpi();
    }
  }
  return 1.0f;
}

float CanvasScaler::ComputeReferencePixelsPerUnit(float screenDpi) const {
  if (uiScaleMode != ScaleMode::ConstantPhysicalSize) return referencePixelsPerUnit;
  // In points with the default settings this is 100 * 72 / 96 = 75.
  return referencePixelsPerUnit * TargetDpi() / defaultSpriteDPI;
}

void CanvasScaler::Handle() {
  auto* canvas = GetComponent<Canvas>();
  if (canvas == nullptr || !canvas->IsRootCanvas()) return;
  // World-space canvases keep their own scale; the factor only matters for screen-space ones.
  if (canvas->renderMode == RenderMode::WorldSpace) return;
  const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const float scale = ComputeScaleFactor(screen, Screen::Dpi());
  // A zero, negative or NaN factor leaves the canvas's scale as it was.
  if (scale > 0.0f && scale != canvas->ScaleFactor()) canvas->SetScaleFactor(scale);
  canvas->referencePixelsPerUnit = ComputeReferencePixelsPerUnit(Screen::Dpi());
}

void CanvasScaler::OnEnable() { Handle(); }
void CanvasScaler::Update() { Handle(); }

}  // namespace Engine
