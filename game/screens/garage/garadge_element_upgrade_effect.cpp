/*
 * Spaces out element changes by queueing them and releasing them from Update. Each release plays a
 * burst at the renderer and then runs the caller's callback, which makes the actual change. Shows
 * and hides have separate queues and timers, so one of each can go in the same frame.
 */
#include "game/screens/garage/garadge_element_upgrade_effect.h"

#include "engine/particles/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"

namespace Game::Screens {

// A copy starts with empty queues.
GaradgeElementUpgradeEffect::GaradgeElementUpgradeEffect(const GaradgeElementUpgradeEffect& other)
    : SceneSingleton(other),
      showEffect(other.showEffect),
      hideEffect(other.hideEffect),
      gapBetweenEffects(other.gapBetweenEffects) {}

void GaradgeElementUpgradeEffect::Show(::Engine::MeshRenderer& meshRenderer, std::function<void()> onPlay) {
  showEffects_.push_back({&meshRenderer, std::move(onPlay)});
}

void GaradgeElementUpgradeEffect::Hide(::Engine::MeshRenderer& meshRenderer, std::function<void()> onPlay) {
  hideEffects_.push_back({&meshRenderer, std::move(onPlay)});
}

void GaradgeElementUpgradeEffect::Update() {
  const float deltaTime = ::Engine::Time::DeltaTime();
  Advance(showEffects_, showTimeCounter_, gapBetweenEffects, showEffect, deltaTime);
  Advance(hideEffects_, hideTimeCounter_, gapBetweenEffects, hideEffect, deltaTime);
}

void GaradgeElementUpgradeEffect::Advance(std::deque<EffectParams>& queue, float& counter, float gap,
                                          const ::Engine::Ref<::Engine::ParticleSystem>& effect, float deltaTime) {
  if (queue.empty()) return;
  counter += deltaTime;
  // At a gap of 0.25 and frames of 0.1 s, the counter reads 0.1, 0.2, 0.3, so the third frame
  // releases the entry. The excess is dropped, and even a long frame releases only one.
  if (counter <= gap) return;
  counter = 0.0f;
  EffectParams entry = std::move(queue.front());
  queue.pop_front();
  // Without particles or renderer only the burst is skipped; onPlay below still runs.
  if (auto* particles = effect.Get(); particles && entry.meshRenderer) {
    // The burst fills the element's box, the nearest our particles come to emitting from its mesh.
    const auto bounds = entry.meshRenderer->WorldBounds();
    particles->Transform().SetPosition(bounds.center);
    particles->shape.shapeType = ::Engine::ParticleSystemShapeType::Box;
    particles->shape.position = glm::vec3(0.0f);
    // Extents are half sizes: (1, 0.5, 2) gives a box of (2, 1, 4).
    particles->shape.scale = bounds.extents * 2.0f;
    particles->Play();
  }
  if (entry.onPlay) entry.onPlay();
}

}  // namespace Game::Screens
