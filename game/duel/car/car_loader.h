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
// last resort stays a guard.
class CarLoader : public ::Engine::Behaviour {
 public:
  enum class LoadPurpose { Change, Preload };

  static constexpr std::string_view kNoCarObjectMessage = "The car model has no CarObject: ";
  static constexpr std::string_view kNoLoadersMessage = "The car loader has no loader slots.";

  using CompletedCallback = std::function<void(CarObject& car)>;
  using FailedCallback = std::function<void()>;

  // Completes at once for a model already loaded, otherwise on a later frame.
  void Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed, FailedCallback failed);
  void Load(const std::shared_ptr<CarLoadSetting>& setting, CompletedCallback completed, FailedCallback failed,
            LoadPurpose purpose);
  void Unload(const CarLoadSetting& setting);
  void UnloadAll();
  std::size_t LoadersInUse() const { return loadersQueue_.size(); }

 protected:
  void Awake() override;

 private:
  std::vector<::Engine::Ref<Utils::ResourceObjectLoader>>& Loaders();
  Utils::ResourceObjectLoader* FindLoaded(std::string_view path);
  Utils::ResourceObjectLoader* TakeLoader();
  void Forget(Utils::ResourceObjectLoader& loader);

  std::vector<::Engine::Ref<Utils::ResourceObjectLoader>> loaders_;
  bool loadersFound_ = false;
  std::deque<::Engine::Ref<Utils::ResourceObjectLoader>> loadersQueue_;
};

}  // namespace Game::Car
