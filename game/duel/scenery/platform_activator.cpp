/*
 * Destroys its object at Start when the Android flag is off, checking once.
 */
#include "game/duel/scenery/platform_activator.h"

#include "engine/scene/scene_functions.h"

void PlatformActivator::Start() { CheckActivation(); }

void PlatformActivator::CheckActivation() {
  if (checked_) return;
  checked_ = true;
  if (!Android) Engine::Destroy(GameObject());
}
