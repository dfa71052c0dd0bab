/*
 * Gives each world its render state, reached through the world's extension. It starts at the
 * highest preset with the headless backend, and the loop's render hook draws the frames.
 */
#include "engine/render/render_registry.h"

#include "engine/core/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/world.h"

namespace Engine {

namespace {
constexpr int kDefaultQualityLevel = QualitySettings::kLevelCount - 1;
}  // namespace

RenderRegistry::RenderRegistry()
    : qualityLevel(kDefaultQualityLevel),
      qualityInForce(QualitySettings::Preset(kDefaultQualityLevel)),
      backend(std::make_unique<NullRenderBackend>()) {
  renderHook = World::Current().Loop().RenderHook.Connect([] { Renderer::RenderNow(); });
}

// Defined here because deleting the backend needs its full type, which the header only declares.
RenderRegistry::~RenderRegistry() = default;

RenderRegistry& RenderRegistry::Current() {
  return World::Current().Extension<RenderRegistry>();
}

}  // namespace Engine
