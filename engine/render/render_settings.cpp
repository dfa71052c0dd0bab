#include "engine/render/render_settings.h"

#include <algorithm>

#include "engine/render/render_registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Engine {

SceneRenderSettings& RenderSettings::ForScene(const Scene& scene) {
  auto& registry = RenderRegistry::Current();
  // Unloaded scenes drop their entries here rather than through a notice the scene does not give.
  std::erase_if(registry.sceneSettings, [](const RenderRegistry::SceneEntry& e) { return !Object::IsAlive(e.scene); });
  for (auto& entry : registry.sceneSettings) {
    if (entry.scene == scene.Handle()) return entry.settings;
  }
  registry.sceneSettings.push_back({scene.Handle(), {}});
  return registry.sceneSettings.back().settings;
}

SceneRenderSettings& RenderSettings::Active() {
  if (auto* scene = SceneManager::GetActiveScene()) return ForScene(*scene);
  return RenderRegistry::Current().scratchSettings;
}

}  // namespace Engine
