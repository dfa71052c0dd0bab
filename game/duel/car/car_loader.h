#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/behaviour.h"

namespace Utils {
class ResourceObjectLoader;
}

namespace Game::Car {

class CarLoadSetting;
class CarObject;

// A car's small cache of loaded models, keyed by model path: one model per loader among its
// children. When every loader holds or is fetching a model, a new car evicts the one whose load
// started first.
//
// What a load may evict depends on why it is made. A preload never evicts the slot of its car's
// current model nor a load in flight, and is refused (failure callback) when nothing else is left.
// A change takes the model it replaces only as a last resort, and the car then loses its model at
// once. The scene gives each loader one slot more than the level with the most opponents, so the
// last resort stays a guard. A model swapped into a car is the one active object among the slots;
// that is how a slot holding a car's current model is told apart.
class CarLoader : public ::Engine::Behaviour {
 public:
  enum class LoadPurpose { Change, Preload };
  // What a load did when it was asked.
  enum class LoadStart {
    // The model was there: the completion has been called.
    Loaded,
    Loading,
    // Loading into the slot of the model it replaces, which is gone.
    LoadingInCurrentSlot,
    // A preload with nothing it may evict, or no slot at all: the failure has been called.
    Refused,
  };

  static constexpr std::string_view kNoCarObjectMessage = "The car model has no CarObject: ";
  static constexpr std::string_view kNoLoadersMessage = "The car loader has no loader slots.";

  using CompletedCallback = std::function<void(CarObject& car)>;
  using FailedCallback = std::function<void()>;

  CarLoader() = default;
  // A copy finds its own slots and starts with nothing queued.
  CarLoader(const CarLoader& other) : Behaviour(other) {}

  // Completes at once for a model already loaded, otherwise on a later frame. Without a purpose it
  // evicts as a change does for a car with no model.
  LoadStart Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed, FailedCallback failed);
  // `current` is the model of the car that asks (none when it has none).
  LoadStart Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed, FailedCallback failed,
                 LoadPurpose purpose, const CarObject* current = nullptr);
  // Loads still running are abandoned and report their failure.
  void Unload(const CarLoadSetting& setting);
  void UnloadAll();
  std::size_t LoadersInUse() const { return loadersQueue_.size(); }

 protected:
  void Awake() override;

 private:
  // One slot given work, in the order the work started.
  struct Queued {
    ::Engine::Ref<Utils::ResourceObjectLoader> loader;
    // Until the completion or the failure has been delivered; a loaded instance waiting for its
    // completion is still in flight.
    bool inFlight = true;
    // Reported when the load is abandoned while in flight.
    FailedCallback failed;
  };

  std::vector<::Engine::Ref<Utils::ResourceObjectLoader>>& Loaders();
  Utils::ResourceObjectLoader* FindLoaded(std::string_view path);
  Utils::ResourceObjectLoader* FreeLoader();
  // The oldest queued slot this purpose may evict, or the end of the queue.
  std::deque<Queued>::iterator EvictionCandidate(LoadPurpose purpose, const CarObject* current);
  std::deque<Queued>::iterator FindQueued(const Utils::ResourceObjectLoader& loader);
  // Unloads the slot and leaves the queue; a load it abandons reports its failure afterwards.
  void Evict(std::deque<Queued>::iterator entry, std::vector<FailedCallback>& abandoned);
  void Forget(const Utils::ResourceObjectLoader& loader);
  void Delivered(const Utils::ResourceObjectLoader& loader);
  bool InFlight(const Utils::ResourceObjectLoader& loader);

  std::vector<::Engine::Ref<Utils::ResourceObjectLoader>> loaders_;
  bool loadersFound_ = false;
  std::deque<Queued> loadersQueue_;
};

}  // namespace Game::Car
