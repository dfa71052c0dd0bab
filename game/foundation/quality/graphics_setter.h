#pragma once

#include "engine/scene/behaviour.h"

namespace Quality {

// Shadows are a per-device concern on other platforms; here there is nothing to switch.
class GraphicsSetter : public Engine::Behaviour {
 public:
  static void DisableShadowsOnIphones() {}
};

}  // namespace Quality
