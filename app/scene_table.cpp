#include "app/scene_table.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace RopeDuel {

void RegisterScenes() {
  // The loading scene's content (the loader and its visuals) is built by the game's content module.
  Engine::SceneManager::Register("LoadingScene", [](Engine::Scene&) {});
}

}  // namespace RopeDuel
