#pragma once

// How much slower or faster state-change animations show and hide; read by nothing yet.
struct UiAnimationStateChangeSettings {
  explicit UiAnimationStateChangeSettings(float showHideDurationMultipler = 1.0f)
      : ShowHideDurationMultipler(showHideDurationMultipler) {}

  float ShowHideDurationMultipler;
};
