#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/exception.h"
#include "framework/core/config/config.h"
#include "framework/core/initialization/core_service_initializer.h"
#include "framework/core/initialization/facade_property.h"
#include "framework/core/initialization/i_remote_config_handler.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora {

class ServicesFacadeConfigNode;

// Raised to the caller of Core::Initialize when the services' dependencies form a cycle.
class CoreInitializationException : public Engine::Exception {
 public:
  using Engine::Exception::Exception;
};

// What the start-up machinery knows of the facade class it fills.
struct CoreFacadeBinding {
  std::string facadeName;
  std::vector<FacadeProperty> properties;
  std::function<void(std::shared_ptr<IRemoteConfigHandler>)> setRemoteConfigHandler;
};

// Finds every service the registry holds, picks facade implementations from configuration, orders
// all services by their declared dependencies, creates them and initialises them one after
// another; shuts them down in reverse. Runs on the main thread and takes no locks.
class CoreInitializer {
 public:
  static constexpr const char* kAlreadyInitialized = "Core is already initialized. Cannot initialize it again until it's deinitialized.";
  static constexpr const char* kAlreadyInitializing =
      "Core is in process of initialization. Cannot Initialize it again until current initialization process fails or until "
      "it's deinitialized.";
  static constexpr const char* kCyclicDependency = "Core initialization failed. Cyclic dependency between services found. ";
  static constexpr const char* kInnerException = "Details can be found in inner exception:\n'{0}'";
  static constexpr const char* kCycleOnItem = "Cyclic dependency found on item '{0}'";
  static constexpr const char* kServiceFailed = "Core initialization failed. Service that failed to initialize is '{0}'";
  static constexpr const char* kNotInitialized = "Cannot start deinitialization process until Core is initialized.";
  static constexpr const char* kAlreadyDeinitializing =
      "Core is being deinitialized. Cannot start another deinitialization process until current one is finished.";

  CoreInitializer(const TypeRegistry& registry, CoreFacadeBinding facade);
  ~CoreInitializer();
  CoreInitializer(const CoreInitializer&) = delete;
  CoreInitializer& operator=(const CoreInitializer&) = delete;

  // Loads the configuration through ConfigTools when none is loaded yet.
  void InitializeLocalConfig();
  void Initialize(std::function<void(bool)> callback = {});
  void Deinitialize(bool clearServiceInstances, std::function<void()> callback = {});
  void Deinitialize(std::function<void()> callback = {}) { Deinitialize(true, std::move(callback)); }

  bool IsInitialized() const { return isInitialized_; }
  bool IsInitializing() const { return isInitializing_; }
  bool IsDeinitializing() const { return isDeinitializing_; }
  const std::shared_ptr<Velmora::Config>& Config() const { return config_; }
  std::shared_ptr<ServicesFacadeConfigNode> ServicesFacadeConfig();
  const std::shared_ptr<IRemoteConfigHandler>& RemoteConfigHandler() const { return remoteConfigHandler_; }

  // The records in start order; empty before start-up built them and after a shut-down.
  const std::vector<std::unique_ptr<CoreServiceInitializer>>& ServiceInitializers() const { return records_; }

 private:
  void CreateRemoteConfigHandler();
  void InitializeServices();
  std::vector<std::unique_ptr<CoreServiceInitializer>> CreateServiceInitializers(std::vector<const TypeInfo*>& facadeTypes);
  void BindCoreProperties();
  // Dependency sort; false (or the cycle error raised) when the dependencies form a cycle.
  bool SortByDependencies(const std::vector<const TypeInfo*>& facadeTypes);
  bool CheckRequiredServices(const CoreServiceInitializer& record, const std::vector<const TypeInfo*>& facadeTypes) const;
  std::vector<CoreServiceInitializer*> Dependencies(const CoreServiceInitializer& record,
                                                    const std::vector<const TypeInfo*>& facadeTypes) const;
  void InitializeNext();
  void OnServiceInitialized(std::uint64_t run, bool result);
  void FinishInitialization(bool result);
  void DeinitializePrevious(std::int64_t index);
  void FinishDeinitialization();

  const TypeRegistry& registry_;
  CoreFacadeBinding facade_;
  std::shared_ptr<Velmora::Config> config_;
  std::shared_ptr<ServicesFacadeConfigNode> servicesFacadeConfigNode_;
  std::shared_ptr<IRemoteConfigHandler> remoteConfigHandler_;
  std::vector<std::unique_ptr<CoreServiceInitializer>> records_;
  std::function<void(bool)> initializationCallback_;
  std::function<void()> deinitializationCallback_;
  std::int32_t currentlyInitializedServiceIndex_ = 0;
  // Tells callbacks of an abandoned run from those of the current one.
  std::uint64_t run_ = 0;
  bool servicesStarted_ = false;
  bool clearServiceInstances_ = true;
  bool isInitialized_ = false;
  bool isInitializing_ = false;
  bool isDeinitializing_ = false;
};

}  // namespace Velmora
