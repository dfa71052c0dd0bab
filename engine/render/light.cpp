/*
 * Keeps a light in the current render registry's list of lights for as long as it is enabled.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace Engine {

void Light::OnEnable() { RenderRegistry::Current().Add(RenderRegistry::Current().lights, this); }
void Light::OnDisable() { RenderRegistry::Current().Remove(RenderRegistry::Current().lights, this); }

}  // namespace Engine
