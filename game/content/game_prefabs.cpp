#include "game/content/game_prefabs.h"

#include <string>

#include "engine/scene/prefabs.h"
#include "engine/scene/scene_object.h"
#include "game/content/car_prefabs.h"
#include "game/content/map_prefabs.h"
#include "game/foundation/quality/quality_settings_controller.h"

namespace Game::Content {

void RegisterGamePrefabs() {
  // The controller picks its level from the saved choice or the device's memory.
  Engine::Prefabs::Register(std::string(Quality::QualitySettingsController::kResourcePath),
                            [](Engine::SceneObject& root) { root.AddComponent<Quality::QualitySettingsController>(); });
  RegisterCarPrefabs();
  RegisterMapPrefabs();
  RegisterTrapPrefabs();
}

}  // namespace Game::Content
