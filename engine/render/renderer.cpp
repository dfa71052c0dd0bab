/*
 * Flattens what is active in the world's RenderRegistry into one RenderFrame and hands it to the
 * backend to draw. BuildFrame takes the cameras first, because canvases later refer to them by
 * their index in frame.views; the gather steps then append meshes, lights, particles, ribbons and
 * interface. Each step prunes its registry lists before walking them. The registry also holds the
 * backend, the quality in force and the frame counter, so these static functions keep no state of
 * their own.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/console.h"
#include "engine/math/mathf.h"
#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/text/shared_font_atlas.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_batcher.h"

namespace Engine {

namespace {

constexpr std::string_view kTintColor = "_TintColor";

// Particles, trails and lines take the main texture and the tint (or else the main colour) of their
// material, as the particle shaders do.
void ReadEffectMaterial(const Material* material, TextureSource& texture, Color& tint) {
  // Without a material both outputs stay as the frame record initialised them.
  if (material == nullptr) return;
  texture.texture = material->GetTexture(Material::kMainTexture);
  tint = material->HasColor(kTintColor) ? material->GetColor(kTintColor) : material->GetMainColor();
}

void GatherMeshes(RenderRegistry& registry, RenderFrame& frame) {
  // Pruning has to come first: the loop dereferences every entry without checking it.
  RenderRegistry::Prune(registry.renderers);
  for (const auto& renderer : registry.renderers) {
    if (!renderer->IsActiveAndEnabled()) continue;
    const auto* filter = renderer->GetComponent<MeshFilter>();
    // The order of these tests matters, since Triangles() is reached only once the filter and its
    // mesh are known to exist. A mesh without triangles adds no draw.
    if (filter == nullptr || !filter->SharedMesh() || filter->SharedMesh()->Triangles().empty()) continue;
    RenderFrame::Draw draw;
    draw.mesh = filter->SharedMesh();
    draw.model = renderer->Transform().LocalToWorldMatrix();
    draw.color = renderer->EffectiveColor(Material::kColor);
    draw.material = renderer->SharedMaterial();
    draw.block = renderer->SharedPropertyBlock();
    // The mesh's own bounds go through the same matrix as its vertices, so draw.model must be
    // filled before this.
    draw.bounds = filter->SharedMesh()->GetBounds().Transformed(draw.model);
    draw.layer = renderer->GameObject().Layer();
    // The two flags are set separately: Off gives castShadows false, ShadowsOnly gives castShadows
    // and shadowsOnly both true, and the other modes give castShadows alone.
    draw.castShadows = renderer->shadowCastingMode != ShadowCastingMode::Off;
    draw.shadowsOnly = renderer->shadowCastingMode == ShadowCastingMode::ShadowsOnly;
    draw.receiveShadows = renderer->receiveShadows;
    frame.draws.push_back(std::move(draw));
  }
}

void GatherLights(RenderRegistry& registry, RenderFrame& frame) {
  RenderRegistry::Prune(registry.lights);
  for (const auto& light : registry.lights) {
    // The frame carries directional lights only; a light of another type is passed over here even
    // when it is enabled.
    if (!light->IsActiveAndEnabled() || light->type != LightType::Directional) continue;
    RenderFrame::DirectionalLight out;
    out.direction = light->Transform().Forward();
    out.color = light->color;
    out.intensity = light->intensity;
    // Soft shadows set both flags, so softShadows is never true while shadows is false.
    out.shadows = light->shadows != LightShadows::None;
    out.softShadows = light->shadows == LightShadows::Soft;
    out.shadowStrength = Mathf::Clamp01(light->shadowStrength);
    frame.lights.push_back(out);
  }
}

void GatherParticles(RenderRegistry& registry, RenderFrame& frame) {
  RenderRegistry::Prune(registry.particleSystems);
  for (const auto& system : registry.particleSystems) {
    if (!system->IsActiveAndEnabled() || !system->renderer.enabled || system->ParticleCount() == 0) continue;
    RenderFrame::Particles out;
    ReadEffectMaterial(system->renderer.material.get(), out.texture, out.tint);
    out.layer = system->GameObject().Layer();
    const auto particles = system->GetParticles();
    out.billboards.reserve(particles.size());
    for (const auto& particle : particles) {
      // Position, size, colour and sheet rectangle are worked out now, so the frame holds finished
      // values and the backend need not go back to the particle system.
      out.billboards.push_back({system->WorldPosition(particle), system->CurrentSize(particle), particle.rotation,
                                system->CurrentColor(particle), system->SheetUv(particle)});
    }
    out.bounds = system->WorldBounds();
    frame.particles.push_back(std::move(out));
  }
}

void GatherRibbons(RenderRegistry& registry, RenderFrame& frame) {
  RenderRegistry::Prune(registry.trails);
  for (const auto& trail : registry.trails) {
    if (!trail->IsActiveAndEnabled()) continue;
    RenderFrame::Ribbon ribbon;
    // The trail starts at the object and ends at its oldest point.
    if (trail->emitting) ribbon.points.push_back(trail->Transform().Position());
    const auto& points = trail->Points();
    // Points() is walked from its back, which puts the newest recorded point next to the object's
    // position and the oldest at the tail.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
      // A point within 0.0001 of the last one kept would make a segment of almost no length.
      // Dropping it also means a trail whose points all coincide ends up with a single point and
      // is skipped below.
      if (!ribbon.points.empty() && glm::distance(ribbon.points.back(), it->position) < 1e-4f) continue;
      ribbon.points.push_back(it->position);
    }
    // A ribbon needs two points to have a segment, and this test also keeps the division by n - 1
    // below from dividing by zero.
    if (ribbon.points.size() < 2) continue;
    const std::size_t n = ribbon.points.size();
    for (std::size_t i = 0; i < n; ++i) {
      // t follows the point's index, not the distance along the trail: of five points the third
      // gets 2 / 4 = 0.5 however unevenly they are spaced.
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      ribbon.widths.push_back(Mathf::Lerp(trail->startWidth, trail->endWidth, t));
      ribbon.colors.push_back(Color::Lerp(trail->startColor, trail->endColor, t));
    }
    ReadEffectMaterial(trail->material.get(), ribbon.texture, ribbon.tint);
    ribbon.layer = trail->GameObject().Layer();
    ribbon.bounds = trail->WorldBounds();
    frame.ribbons.push_back(std::move(ribbon));
  }
  RenderRegistry::Prune(registry.lines);
  for (const auto& line : registry.lines) {
    // Unlike trails, lines keep coinciding points, so each index i stays matched with its own
    // width and colour.
    if (!line->IsActiveAndEnabled() || line->PositionCount() < 2) continue;
    RenderFrame::Ribbon ribbon;
    for (int i = 0; i < line->PositionCount(); ++i) {
      ribbon.points.push_back(line->WorldPosition(i));
      ribbon.widths.push_back(line->WidthAt(i));
      ribbon.colors.push_back(line->ColorAt(i));
    }
    ribbon.loop = line->loop;
    ReadEffectMaterial(line->material.get(), ribbon.texture, ribbon.tint);
    ribbon.layer = line->GameObject().Layer();
    ribbon.bounds = line->WorldBounds();
    frame.ribbons.push_back(std::move(ribbon));
  }
}

void GatherInterface(RenderRegistry& registry, const std::vector<Camera*>& cameras, RenderFrame& frame) {
  RenderRegistry::Prune(registry.canvases);
  RenderRegistry::Prune(registry.textMeshes);
  std::vector<Canvas*> roots;
  for (const auto& canvas : registry.canvases) {
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas.Get());
  }
  // Text meshes count here even when inactive; build() leaves those out later, so the only cost is
  // an empty pass.
  if (roots.empty() && registry.textMeshes.empty()) return;
  // Gives a camera's index in the list BuildFrame turned into frame.views, so the number is valid
  // for that vector as long as both come from the same list. A camera outside this frame's views
  // gives -1.
  const auto viewOf = [&cameras](const Camera& camera) {
    const auto found = std::find(cameras.begin(), cameras.end(), &camera);
    return found == cameras.end() ? -1 : static_cast<int>(found - cameras.begin());
  };
  const auto build = [&] {
    // Assigning instead of appending throws away an earlier pass, which is what lets build() run
    // twice without doubling the draws.
    frame.canvases = CanvasBatcher::Build(roots, viewOf);
    for (const auto& text : registry.textMeshes) {
      if (text->IsActiveAndEnabled()) frame.canvases.push_back(CanvasBatcher::BuildTextMesh(*text));
    }
  };
  // Must be read before the first pass, or a restart of the atlas during batching would go
  // unnoticed.
  const auto generation = SharedFontAtlas::Generation();
  build();
  // A text that filled the atlas made it start over: the texts batched before it now point at
  // glyphs that are gone, and one more pass puts them all in the fresh atlas.
  if (SharedFontAtlas::Generation() != generation) build();
  // Looked for after the last pass, so the atlas attached is the one the final batches point into.
  // A frame whose batches sample no glyphs carries no atlas.
  const bool glyphs = std::any_of(frame.canvases.begin(), frame.canvases.end(), [](const auto& draw) {
    return std::any_of(draw.batches.begin(), draw.batches.end(), [](const auto& batch) { return batch.texture.glyphs; });
  });
  if (glyphs) frame.glyphAtlas = SharedFontAtlas::Current();
}

}  // namespace

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
  auto& registry = RenderRegistry::Current();
  // No backend means headless: the null backend still builds frames, so tests and a closing window
  // (whose context goes first) both land here.
  registry.backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

// The reference is good only until the next SetBackend, which replaces the object behind it; fetch
// it again instead of keeping it.
RenderBackend& Renderer::Backend() { return *RenderRegistry::Current().backend; }

RenderFrame Renderer::BuildFrame() {
  auto& registry = RenderRegistry::Current();
  RenderFrame frame;
  // This one list serves both the views and GatherInterface. Filtering or reordering it between
  // the two would make canvases point at the wrong view.
  const auto cameras = Camera::AllCameras();
  for (const auto* camera : cameras) frame.views.push_back(camera->ToView());
  GatherMeshes(registry, frame);
  GatherLights(registry, frame);
  GatherParticles(registry, frame);
  GatherRibbons(registry, frame);
  GatherInterface(registry, cameras, frame);
  frame.environment = RenderSettings::Active();
  frame.shadowQuality = registry.qualityInForce.shadows;
  frame.shadowDistance = registry.qualityInForce.shadowDistance;
  return frame;
}

void Renderer::RenderNow() {
  auto& registry = RenderRegistry::Current();
  registry.backend->DrawFrame(BuildFrame());
  // Counted after DrawFrame returns, so code running inside the draw still reads the number of
  // earlier frames.
  ++registry.framesDrawn;
}

bool Renderer::CaptureFrame(const std::filesystem::path& path) { return Backend().CaptureFrame(path); }

int Renderer::FramesDrawn() { return RenderRegistry::Current().framesDrawn; }

}  // namespace Engine
