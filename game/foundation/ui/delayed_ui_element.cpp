/*
 * Drives a CanvasGroup's alpha from a curve: OnEnable sets up the run, Update advances it and
 * Finish ends it.
 */
#include "game/foundation/ui/delayed_ui_element.h"

#include "engine/time/time.h"

void DelayedUIElement::OnEnable() {
  if (isAnimating_) return;
  auto* group = canvasGroup_.Get(*this);
  if (group == nullptr) return;
  animationCounter_ = 0.0f;
  const auto& keys = animCurve.Keys();
  // The last key's time is the length; a curve without keys gives 0 and finishes on the first
  // Update.
  animationDuration_ = keys.empty() ? 0.0f : keys.back().time;
  group->alpha = animCurve.Evaluate(0.0f);
  isAnimating_ = true;
  if (blockInput) group->interactable = false;
}

void DelayedUIElement::Update() {
  if (!isAnimating_) return;
  auto* group = canvasGroup_.Get(*this);
  if (group == nullptr) return;
  animationCounter_ += ::Engine::Time::DeltaTime();
  group->alpha = animCurve.Evaluate(animationCounter_);
  if (animationCounter_ >= animationDuration_) Finish(*group);
}

void DelayedUIElement::Finish(::Engine::CanvasGroup& group) {
  isAnimating_ = false;
  group.interactable = true;
  // The counter may have overshot, so alpha is taken at the exact end time.
  group.alpha = animCurve.Evaluate(animationDuration_);
}
