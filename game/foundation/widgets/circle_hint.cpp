/*
 * Runs one timed hint on a pooled object. Awake finds the two child parts, Play stores the timing,
 * and Update scales the ring and colours the circle from the elapsed time. At the end Stop
 * restores the starting look before the object goes back to the pool.
 */
#include "game/foundation/widgets/circle_hint.h"

#include <glm/glm.hpp>

#include "engine/core/console.h"
#include "engine/math/mathf.h"
#include "engine/render/material.h"
#include "engine/time/time.h"

namespace {

constexpr std::string_view kRing = "Ring";
constexpr std::string_view kCircle = "Circle";

}  // namespace

void CircleHint::Awake() {
  ring_ = Transform().Find(kRing);
  if (auto* circle = Transform().Find(kCircle)) circle_ = circle->GameObject().GetComponent<Engine::MeshRenderer>();
  if (!ring_ || !circle_) {
    Engine::Console::Error("CircleHint " + GameObject().Name() + " needs a \"Ring\" and a coloured \"Circle\"", this);
    return;
  }
  SetCircleColor(incorrectColor);
}

void CircleHint::SetCircleColor(Engine::Color color) {
  if (auto* circle = circle_.Get()) {
    if (auto material = circle->GetMaterial()) material->SetColor(Engine::Material::kColor, color);
  }
}

Engine::Color CircleHint::CircleColor() const {
  auto* circle = circle_.Get();
  // Without a circle the hint counts as not yet correct, so the ring keeps scaling.
  return circle != nullptr ? circle->EffectiveColor(Engine::Material::kColor) : incorrectColor;
}

void CircleHint::SetRingScale(float scale) {
  if (auto* ring = ring_.Get()) ring->SetLocalScale(glm::vec3(scale));
}

void CircleHint::Play(float tapOffset, float animLength) {
  tapOffset_ = tapOffset;
  animLength_ = animLength;
  time_ = 0.0f;
  isPlaying_ = true;
}

void CircleHint::Stop() {
  time_ = 0.0f;
  SetCircleColor(incorrectColor);
  SetRingScale(startScale);
  ReturnObjectToPool();
}

void CircleHint::ReturnObjectToPool() {
  NodePoolItem::ReturnObjectToPool();
  // Cleared here so that a return to the pool without Stop ends the animation too.
  isPlaying_ = false;
}

void CircleHint::Update() {
  if (!isPlaying_) return;
  const float correctFrom = animLength_ - tapOffset_;
  // The circle's colour doubles as the phase flag: once it is correctColor, the ring holds its
  // scale.
  if (CircleColor() == incorrectColor) {
    // Length 2 and offset 0.5 give correctFrom 1.5, so at 0.75 s t is 0.5. An offset as long as
    // the animation would divide by zero, hence the 1.
    const float t = correctFrom > 0.0f ? time_ / correctFrom : 1.0f;
    SetRingScale(Engine::Mathf::Lerp(startScale, correctScale, t));
  }
  SetCircleColor(time_ > correctFrom ? correctColor : incorrectColor);
  time_ += Engine::Time::DeltaTime();
  if (time_ >= animLength_) Stop();
}
