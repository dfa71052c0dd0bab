/*
 * Adds a trail to the base pool item: Init caches the trail, and both forms of return clear it
 * after the base's own work, so the next user does not start with old marks.
 */
#include "game/duel/car/skid_mark.h"

#include "engine/particles/trail_renderer.h"
#include "engine/scene/scene_object.h"

namespace Game::Car {

void SkidMark::Init(ReturningToPool onReturned) {
  NodePoolItem::Init(std::move(onReturned));
  trail_ = GameObject().GetComponentInChildren<::Engine::TrailRenderer>(true);
}

void SkidMark::ReturnObjectToPool() {
  NodePoolItem::ReturnObjectToPool();
  if (auto* trail = trail_.Get()) trail->Clear();
}

void SkidMark::ReturnObjectToPool(bool resetTransform) {
  NodePoolItem::ReturnObjectToPool(resetTransform);
  if (auto* trail = trail_.Get()) trail->Clear();
}

::Engine::TrailRenderer* SkidMark::Trail() const { return trail_.Get(); }

}  // namespace Game::Car
