#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/foundation/singletons/scene_singleton.h"

namespace Utils {
class ResourceObjectLoader;
}

namespace Game::Trap {

class TrapBase;
struct TrapLoadSetting;

// Loads trap objects into a small pool of slots among its children. Each map chunk gets its own
// instance: a path already loaded is loaded again into another slot for the next chunk that asks,
// and eviction skips the slots that chunks hold. With no slot to give, the load fails.
class TrapsLoader : public ::Utils::SceneSingleton<TrapsLoader> {
 public:
  using Completed = std::function<void(TrapBase& trap)>;
  using Failed = std::function<void()>;

  // Completes on a later frame with the trap, deactivated at the slot's origin.
  void Load(const std::shared_ptr<TrapLoadSetting>& setting, Completed completed, Failed failed);
  // The chunk lets its trap go: the slot unloads once no chunk holds it.
  void Unload(TrapBase& trap);
  // Every slot unloads; then unused resources are released.
  void UnloadAll();

  std::size_t LoadersInUse() const { return loadersQueue_.size(); }
  std::size_t HeldCount() const { return held_.size(); }

 protected:
  // Finds its slots, inactive ones included.
  void OnCreated() override;

 private:
  ::Utils::ResourceObjectLoader* TakeLoader();
  bool IsHeld(const ::Utils::ResourceObjectLoader& loader) const;
  // The slot goes back to idle and leaves the queue.
  void Release(::Utils::ResourceObjectLoader& loader);

  std::vector<::Engine::Ref<::Utils::ResourceObjectLoader>> loaders_;
  // In load order; a slot is appended on every load.
  std::deque<::Engine::Ref<::Utils::ResourceObjectLoader>> loadersQueue_;
  // Slots whose trap a chunk holds.
  std::vector<::Engine::Ref<::Utils::ResourceObjectLoader>> held_;
};

}  // namespace Game::Trap
