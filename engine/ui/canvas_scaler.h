#pragma once

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace Engine {

// Sets the scale factor of the canvas on its object from the screen, every frame.
class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  enum class Unit { Centimeters, Millimeters, Inches, Points, Picas };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  // Constant pixel size.
  float scaleFactor = 1.0f;
  // Scale with screen size.
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 follows the width, 1 the height; values between blend in log space, so a screen twice as wide
  // and half as high as the reference keeps scale 1 at 0.5.
  float matchWidthOrHeight = 0.0f;
  // Constant physical size: canvas units are this unit; the fallback when the screen reports no dpi.
  Unit physicalUnit = Unit::Points;
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;
  float referencePixelsPerUnit = 100.0f;

  // The factor for a screen of this size and density under the current settings.
  float ComputeScaleFactor(Vector2 screenSize, float screenDpi) const;
  // Pixels per unit that sprites drawn on the canvas are scaled with (physical mode changes it).
  float ComputeReferencePixelsPerUnit(float screenDpi) const;
  // Computes for the current screen and sets the canvas's factor.
  void Handle();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float TargetDpi() const;
};

}  // namespace Engine
