#include "game/screens/seams/screens_level.h"

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_functions.h"
#include "engine/scene/world.h"

namespace Game::Screens {

namespace {
// Held through the component, so an implementation that went with its scene is looked up again.
::Engine::Ref<::Engine::Component> cachedLevel;
}  // namespace

IScreensLevel* IScreensLevel::Instance() {
  if (auto* cached = dynamic_cast<IScreensLevel*>(cachedLevel.Get())) return cached;
  if (::Engine::World::TryCurrent() == nullptr) return nullptr;
  auto* found = ::Engine::FindObjectOfType<IScreensLevel>();
  cachedLevel = dynamic_cast<::Engine::Component*>(found);
  return found;
}

}  // namespace Game::Screens
