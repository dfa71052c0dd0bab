#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"

namespace Engine {

class Camera;
class Canvas;
class LineRenderer;
class MeshRenderer;
class Light;
class ParticleSystem;
class RenderBackend;
class TextMesh;
class TrailRenderer;

// What the render side of one world knows: the enabled cameras, renderers, lights, particle
// systems, trails, lines, canvases and world texts in the order they were enabled, each scene's
// lighting, the quality level in force and the backend that draws.
// Engine-internal; game code goes through Camera, RenderSettings, QualitySettings and Renderer.
struct RenderRegistry {
  RenderRegistry();
  ~RenderRegistry();

  static RenderRegistry& Current();

  template <typename T>
  void Add(std::vector<Ref<T>>& list, T* item) {
    Prune(list);
    if (std::find(list.begin(), list.end(), item) == list.end()) list.emplace_back(item);
  }
  template <typename T>
  void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
  }
  template <typename T>
  static void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
  }

  std::vector<Ref<Camera>> cameras;
  std::vector<Ref<MeshRenderer>> renderers;
  std::vector<Ref<Light>> lights;
  std::vector<Ref<ParticleSystem>> particleSystems;
  std::vector<Ref<TrailRenderer>> trails;
  std::vector<Ref<LineRenderer>> lines;
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<TextMesh>> textMeshes;

  struct SceneEntry {
    ObjectHandle scene;
    SceneRenderSettings settings;
  };
  std::vector<SceneEntry> sceneSettings;
  SceneRenderSettings scratchSettings;

  int qualityLevel;
  QualityLevel qualityInForce;

  std::unique_ptr<RenderBackend> backend;
  Connection renderHook;
  int framesDrawn = 0;
};

}  // namespace Engine
