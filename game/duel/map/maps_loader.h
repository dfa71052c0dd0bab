#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Engine {
class SceneObject;
}

namespace Utils {
class ResourceObjectLoader;
}

namespace Game::Gameplay::Level::Maps {
struct MapConfig;
}

namespace Game::Level {

class LevelConfig;
class MapObject;

// Keeps a fixed number of map slots filled with the maps of the current level and of the levels
// after it in the chain, so that the next levels start without a wait; shows the loading window
// while it loads.
class MapsLoader : public ::Utils::SceneSingleton<MapsLoader> {
 public:
  using Completed = std::function<void()>;

  // Scene values: the slots (their number is the scene's) and one more for the developer panel.
  std::vector<::Engine::Ref<::Utils::ResourceObjectLoader>> mapLoaders;
  ::Engine::Ref<::Utils::ResourceObjectLoader> debugLoader;

  // The map of the first slot that holds the level's map; null when none does or its object is gone.
  MapObject* GetMap(const LevelConfig& level) const;
  // The completion runs once the level's map is active and prepared: at once when a slot holds it,
  // else after the loading window has shown and every slot has loaded or failed.
  void LoadMap(LevelConfig& level, Completed completed);
  // The developer panel's map: when it arrives every normal slot's object is deactivated and the
  // debug map shown; a failed load does nothing.
  void LoadDebugMap(const std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig>& map);

  int MapsToLoad() const { return mapsToLoad_; }

 private:
  void ReuseSlots(LevelConfig& level);
  void BeginLoading();
  void MapLoaded(::Engine::SceneObject& map);
  void MapFailedToLoad();
  void CheckLoading();
  // The first slot that holds (or is loading) the path; -1 when none.
  int LevelSlot(const std::string& path) const;

  int mapsToLoad_ = 0;
  Completed completed_;
  ::Engine::Ref<LevelConfig> loadingLevel_;
};

}  // namespace Game::Level
