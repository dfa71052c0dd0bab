#include "game/foundation/ui/i_promo_square.h"

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Game {

namespace {
// Held through the component, so a square that went with its scene is looked up again.
::Engine::Ref<::Engine::Component> cachedSquare;
}  // namespace

IPromoSquare* IPromoSquare::Instance() {
  if (auto* cached = dynamic_cast<IPromoSquare*>(cachedSquare.Get())) return cached;
  if (::Engine::World::TryCurrent() == nullptr) return nullptr;
  auto* found = ::Engine::FindObjectOfType<IPromoSquare>();
  cachedSquare = dynamic_cast<::Engine::Component*>(found);
  return found;
}

}  // namespace Game
