#include "engine/render/renderer.h"

#include "engine/core/console.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_settings.h"

namespace Engine {

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  auto& registry = RenderRegistry::Current();
  registry.backend = backend ? std::move(backend) : std::unique_ptr<RenderBackend>();
  if (!registry.backend) {
    Console::Warning("No render backend given; drawing headless");
    registry.backend = std::make_unique<NullRenderBackend>();
  }
}

RenderBackend& Renderer::Backend() { return *RenderRegistry::Current().backend; }

RenderFrame Renderer::BuildFrame() {
  auto& registry = RenderRegistry::Current();
  RenderFrame frame;
  for (const auto* camera : Camera::AllCameras()) frame.views.push_back(camera->ToView());
  RenderRegistry::Prune(registry.renderers);
  for (const auto& renderer : registry.renderers) {
    if (!renderer->IsActiveAndEnabled()) continue;
    const auto* filter = renderer->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->SharedMesh() || filter->SharedMesh()->Triangles().empty()) continue;
    frame.draws.push_back({filter->SharedMesh(), renderer->Transform().LocalToWorldMatrix(),
                           renderer->EffectiveColor(Material::kColor)});
  }
  RenderRegistry::Prune(registry.lights);
  for (const auto& light : registry.lights) {
    if (!light->IsActiveAndEnabled() || light->type != LightType::Directional) continue;
    frame.lights.push_back({light->Transform().Forward(), light->color, light->intensity});
  }
  frame.environment = RenderSettings::Active();
  return frame;
}

void Renderer::RenderNow() {
  auto& registry = RenderRegistry::Current();
  registry.backend->DrawFrame(BuildFrame());
  ++registry.framesDrawn;
}

bool Renderer::CaptureFrame(const std::filesystem::path& path) { return Backend().CaptureFrame(path); }

int Renderer::FramesDrawn() { return RenderRegistry::Current().framesDrawn; }

}  // namespace Engine
