/*
 * Advances the texture offset by speed times frame time; fmod drops whole units, so 0.9 plus 0.2
 * becomes 0.1.
 */
#include "game/duel/scenery/material_offset_animator.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/time/time.h"

void MaterialOffsetAnimator::Update() {
  if (!mat) return;
  const glm::vec2 moved = mat->MainTextureOffset() + speed * Engine::Time::DeltaTime();
  mat->SetMainTextureOffset({std::fmod(moved.x, 1.0f), std::fmod(moved.y, 1.0f)});
}
