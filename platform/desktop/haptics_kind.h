#pragma once

namespace Platform {

// The haptic patterns a device offers, numbered as the game stores them in its fields.
enum class HapticKind {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};

const char* HapticKindName(HapticKind kind);

}  // namespace Platform
