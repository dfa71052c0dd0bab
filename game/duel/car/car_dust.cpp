/*
 * Switches a list of particle effects and their trails on and off, tolerating empty references and
 * a trail list shorter than the effect list.
 */
#include "game/duel/car/car_dust.h"

#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/scene/ref_remap.h"

namespace Game::Car {

void CarDust::Play() {
  for (std::size_t i = 0; i < dust.size(); ++i) {
    auto* effect = dust[i].Get();
    // An effect that already plays is passed over together with its trail, whose emitting flag
    // stays as it is.
    if (!effect || effect->IsPlaying()) continue;
    effect->Play();
    if (i < trailRenderers.size()) {
      if (auto* trail = trailRenderers[i].Get()) trail->emitting = true;
    }
  }
}

void CarDust::Stop() {
  for (auto& ref : dust) {
    if (auto* effect = ref.Get()) effect->Stop();
  }
  for (auto& ref : trailRenderers) {
    if (auto* trail = ref.Get()) trail->emitting = false;
  }
}

bool CarDust::IsPlaying() const {
  if (dust.empty()) return false;
  const auto* first = dust.front().Get();
  return first && first->IsPlaying();
}

void CarDust::RemapReferences(const ::Engine::RefRemap& remap) {
  remap(dust);
  remap(trailRenderers);
}

}  // namespace Game::Car
