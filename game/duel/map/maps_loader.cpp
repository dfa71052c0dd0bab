/*
 * Fills map slots with the maps of a level and its successors, and switches between maps that are
 * already in. LoadMap takes the short way through ReuseSlots when a loaded slot has the level's
 * path; otherwise it keeps the completion and the level, shows the loading window and lets
 * BeginLoading refill the slots. The slots report back through MapLoaded or MapFailedToLoad, which
 * count mapsToLoad_ down. CheckLoading ends the load at zero by hiding the window and running the
 * completion.
 */
#include "game/duel/map/maps_loader.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "game/duel/level/level_config.h"
#include "game/duel/map/map_config.h"
#include "game/duel/map/map_object.h"
#include "game/foundation/resources/resource_object_loader.h"
#include "game/foundation/ui/loading_window.h"

namespace Game::Level {

namespace {

// Returns a reference, so the fallback for a level without a map is a static that outlives the
// call.
const std::string& MapPathOf(const LevelConfig& level) {
  static const std::string kNone;
  const auto& map = level.MapConfig();
  return map ? map->mapPath : kNone;
}

const std::string& MapNameOf(const LevelConfig& level) {
  static const std::string kNone;
  const auto& map = level.MapConfig();
  return map ? map->mapName : kNone;
}

MapObject* MapIn(::Engine::SceneObject* loaded) {
  return loaded != nullptr ? loaded->GetComponentInChildren<MapObject>(true) : nullptr;
}

}  // namespace

MapObject* MapsLoader::GetMap(const LevelConfig& level) const {
  const std::string& path = MapPathOf(level);
  if (path.empty()) return nullptr;
  for (const auto& slot : mapLoaders) {
    if (!slot || !slot->IsLoaded() || slot->LoadedPath() != path) continue;
    return MapIn(slot->LoadedObject());
  }
  return nullptr;
}

// The slots follow the chain, so one map can stand in two of them (the last level's and, after the
// loop, again); only the first of them is the level's, the others wait parked.
int MapsLoader::LevelSlot(const std::string& path) const {
  // An empty path is refused first, because a level without a map must not match a slot whose own
  // path is empty.
  if (path.empty()) return -1;
  for (std::size_t i = 0; i < mapLoaders.size(); ++i) {
    if (mapLoaders[i] && mapLoaders[i]->LoadedPath() == path) return static_cast<int>(i);
  }
  return -1;
}

void MapsLoader::LoadMap(LevelConfig& level, Completed completed) {
  const std::string& path = MapPathOf(level);
  bool held = false;
  for (const auto& slot : mapLoaders) held = held || (slot && slot->IsLoaded() && !path.empty() && slot->LoadedPath() == path);
  if (held) {
    ReuseSlots(level);
    if (completed) completed();
    return;
  }
  // The level and completion are kept as members because the window and the slots answer through
  // callbacks, possibly long after this call has returned.
  completed_ = std::move(completed);
  loadingLevel_ = &level;
  auto* window = LoadingWindow::Instance();
  if (window == nullptr) {
    BeginLoading();
    return;
  }
  ::Engine::Ref<MapsLoader> self(this);
  window->Show([self] {
    if (self) self->BeginLoading();
  });
}

// Every other map is parked before the level's map is prepared, so that the traps the parked maps
// let go are free for the chunks that draw now.
void MapsLoader::ReuseSlots(LevelConfig& level) {
  const int levelSlot = LevelSlot(MapPathOf(level));
  for (std::size_t i = 0; i < mapLoaders.size(); ++i) {
    auto* slot = mapLoaders[i].Get();
    auto* loaded = slot != nullptr ? slot->LoadedObject() : nullptr;
    if (loaded == nullptr) continue;
    MapObject* map = MapIn(loaded);
    // Parked maps are restored too, so a map that is switched on later does not show the last
    // fight's debris.
    if (map != nullptr) map->Restore();
    if (static_cast<int>(i) == levelSlot) continue;
    if (map != nullptr) map->Unsettle();
    loaded->SetActive(false);
  }
  auto* slot = levelSlot >= 0 ? mapLoaders[static_cast<std::size_t>(levelSlot)].Get() : nullptr;
  if (auto* loaded = slot != nullptr ? slot->LoadedObject() : nullptr) {
    loaded->SetActive(true);
    if (MapObject* map = MapIn(loaded)) map->Prepare(level);
  }
}

void MapsLoader::BeginLoading() {
  // The count starts at the full number of slots before the first Load, so a slot that reports
  // early cannot bring it to zero while others have yet to be started.
  mapsToLoad_ = static_cast<int>(mapLoaders.size());
  LevelConfig* level = loadingLevel_.Get();
  ::Engine::Ref<MapsLoader> self(this);
  for (auto& ref : mapLoaders) {
    auto* slot = ref.Get();
    if (slot == nullptr) {
      --mapsToLoad_;
      continue;
    }
    if (MapObject* map = MapIn(slot->LoadedObject())) map->Unsettle();
    slot->Unload();
    // A chain that cannot loop ends: the slots after its end stay empty.
    if (level == nullptr) {
      --mapsToLoad_;
      continue;
    }
    slot->Load(
        MapPathOf(*level),
        [self](::Engine::SceneObject& map) {
          if (self) self->MapLoaded(map);
        },
        [self] {
          if (self) self->MapFailedToLoad();
        });
    // Each filled slot moves one level along the chain: slot 0 gets the level itself, slot 1 its
    // successor. A null slot is skipped without using up a level.
    level = level->nextConfig.Get();
  }
  // Needed when no callback will come, for example with no slots at all.
  CheckLoading();
}

void MapsLoader::MapLoaded(::Engine::SceneObject& loaded) {
  LevelConfig* level = loadingLevel_.Get();
  MapObject* map = MapIn(&loaded);
  bool levelsMap = level != nullptr && loaded.Name() == MapNameOf(*level);
  if (levelsMap) {
    // The name alone is not enough, since two slots can hold the same map; the object must also be
    // the one in the first matching slot.
    const int levelSlot = LevelSlot(MapPathOf(*level));
    levelsMap = levelSlot >= 0 && mapLoaders[static_cast<std::size_t>(levelSlot)]->LoadedObject() == &loaded;
  }
  if (levelsMap) {
    if (map != nullptr) map->Prepare(*level);
    loaded.SetActive(true);
  } else {
    loaded.SetActive(false);
  }
  --mapsToLoad_;
  CheckLoading();
}

void MapsLoader::MapFailedToLoad() {
  // A failure counts as finished, so one bad map does not keep the loading window open.
  --mapsToLoad_;
  CheckLoading();
}

void MapsLoader::CheckLoading() {
  if (mapsToLoad_ > 0) return;
  if (auto* window = LoadingWindow::Instance()) window->Hide();
  // The member is emptied before the call, so the completion runs once and may itself start
  // another LoadMap without its new completion being lost.
  if (auto completed = std::exchange(completed_, nullptr)) completed();
}

void MapsLoader::LoadDebugMap(const std::shared_ptr<::Game::Gameplay::Level::Maps::MapConfig>& map) {
  auto* slot = debugLoader.Get();
  if (slot == nullptr || !map) return;
  slot->Unload();
  ::Engine::Ref<MapsLoader> self(this);
  slot->Load(
      map->mapPath,
      [self](::Engine::SceneObject& loaded) {
        if (!self) return;
        for (auto& other : self->mapLoaders) {
          if (auto* object = other ? other->LoadedObject() : nullptr) object->SetActive(false);
        }
        loaded.SetActive(true);
      },
      nullptr);
}

}  // namespace Game::Level
