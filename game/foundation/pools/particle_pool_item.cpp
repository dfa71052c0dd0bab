/*
 * Lets a pooled effect play once and go back by itself: Play arms a flag, and Update watches the
 * main system until it stops.
 */
#include "game/foundation/pools/particle_pool_item.h"

#include "engine/scene/ref_remap.h"
#include "engine/scene/transform.h"

namespace Utils {

void ParticlePoolItem::Show(glm::vec3 position) {
  Transform().SetPosition(position);
  Play();
}

void ParticlePoolItem::Play() {
  if (auto* particles = mainParticle.Get()) particles->Play();
  watching_ = true;
}

void ParticlePoolItem::RemapReferences(const ::Engine::RefRemap& remap) {
  NodePoolItem::RemapReferences(remap);
  remap(mainParticle);
}

void ParticlePoolItem::Update() {
  if (!watching_) return;
  // With no main system set, the item goes back on the next update after Play.
  if (auto* particles = mainParticle.Get(); particles != nullptr && particles->IsPlaying()) return;
  // Cleared before the return, so a return handler that plays the item again keeps it watched.
  watching_ = false;
  ReturnObjectToPool();
}

}  // namespace Utils
