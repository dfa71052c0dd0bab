/*
 * Fades the material's main colour towards a random gradient sample, picking a new target once
 * more than changeStep seconds have built up.
 */
#include "game/duel/scenery/barrel_light.h"

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/time/time.h"

void BarrelLight::Awake() {
  // Both ends start equal, so the colour holds still for the first step.
  if (mat) oldColor_ = newColor_ = mat->GetMainColor();
}

void BarrelLight::Update() {
  if (!mat) return;
  timer_ += Engine::Time::DeltaTime();
  if (timer_ > changeStep) {
    oldColor_ = mat->GetMainColor();
    newColor_ = color.Evaluate(Engine::Random::Value());
    timer_ = 0.0f;
  }
  mat->SetMainColor(Engine::Color::Lerp(oldColor_, newColor_, changeStep > 0.0f ? timer_ / changeStep : 1.0f));
}
