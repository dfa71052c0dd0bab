#pragma once

#include "engine/math/animation_curve.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas_group.h"
#include "game/foundation/ui/own_component.h"

// Fades its group in along a curve whenever it is enabled, optionally taking no input until the
// fade is done. A fade cut short by a disable goes on where it stopped.
class DelayedUIElement : public ::Engine::Behaviour {
 public:
  DelayedUIElement() = default;
  DelayedUIElement(const DelayedUIElement& other)
      : Behaviour(other), animCurve(other.animCurve), blockInput(other.blockInput) {}

  // Alpha over seconds.
  ::Engine::AnimationCurve animCurve;
  bool blockInput = false;

  bool IsAnimating() const { return isAnimating_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Finish(::Engine::CanvasGroup& group);

  bool isAnimating_ = false;
  float animationCounter_ = 0.0f;
  float animationDuration_ = 0.0f;
  Utils::UI::OwnComponent<::Engine::CanvasGroup> canvasGroup_;
};
