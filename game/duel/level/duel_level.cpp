#include "game/duel/level/duel_level.h"

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Game::Level {

namespace {
// Held through the component, so a level that went with its scene is looked up again.
::Engine::Ref<::Engine::Component> cachedLevel;
}  // namespace

IDuelLevel* IDuelLevel::Instance() {
  if (auto* cached = dynamic_cast<IDuelLevel*>(cachedLevel.Get())) return cached;
  if (::Engine::World::TryCurrent() == nullptr) return nullptr;
  auto* found = ::Engine::FindObjectOfType<IDuelLevel>();
  cachedLevel = dynamic_cast<::Engine::Component*>(found);
  return found;
}

}  // namespace Game::Level
