#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "framework/core/initialization/facade_property.h"
#include "framework/core/reflection/type_registry.h"
#include "framework/core/services/core_service.h"
#include "framework/core/services/service_declarations.h"

namespace Velmora {

// A service named by a declaration: the name as declared and the type it resolved to (null when
// the build does not contain it).
struct DeclaredService {
  std::string name;
  const TypeInfo* type = nullptr;
};

// What start-up keeps per candidate service: the implementation it creates, the facade property
// it fills, its dependencies and whether its initialisation succeeded.
class CoreServiceInitializer {
 public:
  static constexpr const char* kWrongImplementationMessage =
      "'{0}' is not an implementation of '{1}'. Invalid 'Services Facade Config'.";

  virtual ~CoreServiceInitializer() = default;
  CoreServiceInitializer(const CoreServiceInitializer&) = delete;
  CoreServiceInitializer& operator=(const CoreServiceInitializer&) = delete;

  // The implementation type, " - ", the record's own type name.
  virtual std::string ToString() const;
  virtual const TypeInfo* ServiceType() const = 0;
  virtual const TypeInfo* ServiceIdentifyingType() const = 0;
  virtual void Initialize() {}
  virtual void CreateServiceInstance();
  virtual void ClearServiceInstance();

  bool CanCreateInstance() const { return ServiceType() != nullptr; }
  const ServiceInitializationConfiguration* GetServiceInitializationConfiguration() const;
  bool FailCoreInitializationOnServiceInitializationFail() const;

  // Calls back once with the result; asynchronous services call back when they report.
  void InitializeService(std::function<void(bool)> callback);
  void DeinitializeService(std::function<void()> callback);

  const std::shared_ptr<ICoreServiceBase>& ServiceInstance() const { return serviceInstance_; }
  bool IsServiceInitialized() const { return isServiceInitialized_; }
  const FacadeProperty* CorePropertyInfo() const { return coreProperty_; }
  void BindCoreProperty(const FacadeProperty* property) { coreProperty_ = property; }

  // Empty when the service class declares none, which is not the same as an empty list.
  const std::optional<std::vector<DeclaredService>>& RequiredServices() const { return requiredServices_; }
  const std::optional<std::vector<DeclaredService>>& InitializeAfterServices() const { return initializeAfterServices_; }

  // Whether this record stands for `type`: its implementation or identifying type is it, or, for
  // an obsolete type, either is assignable to the other.
  bool Matches(const TypeInfo& type) const;

 protected:
  explicit CoreServiceInitializer(const TypeRegistry& registry) : registry_(registry) {}
  virtual std::string RecordTypeName() const = 0;
  void InitializeRequiredServicesTypesList();
  const TypeRegistry& Registry() const { return registry_; }

 private:
  std::vector<DeclaredService> Resolve(const std::vector<std::string>& names) const;
  void OnInitializationSucceeded();
  void OnInitializationFailed();
  void OnDeinitialized();
  void Finish(bool result);

  const TypeRegistry& registry_;
  std::shared_ptr<ICoreServiceBase> serviceInstance_;
  IAsyncCoreService* asyncService_ = nullptr;
  const FacadeProperty* coreProperty_ = nullptr;
  std::optional<std::vector<DeclaredService>> requiredServices_;
  std::optional<std::vector<DeclaredService>> initializeAfterServices_;
  bool isServiceInitialized_ = false;
  std::function<void(bool)> initializeCallback_;
  std::function<void()> deinitializeCallback_;
  std::vector<Engine::Connection> connections_;
};

// The record of a facade interface: configuration picks the implementation.
class TypeConfigurableCoreServiceInitializer final : public CoreServiceInitializer {
 public:
  static constexpr const char* kNoTypeKeyMessage = "Cannot Initialize Service of type {0}. No 'ServiceTypeKeyAttribute' found on it.";
  static constexpr const char* kTypeNotFoundMessage =
      "The reflected type {0} was not found in Assembly. This might have happened because of namespace change. "
      "Please verify your 'Services Facade Config'";
  static constexpr const char* kServicesConfigPath = "servicesFacade/servicesConfig";

  // `serviceIdentifyingType` is the facade interface and must not be null.
  TypeConfigurableCoreServiceInitializer(const TypeRegistry& registry, const TypeInfo* serviceIdentifyingType,
                                         std::shared_ptr<PropertyTree> config);

  const TypeInfo* ServiceType() const override { return serviceType_; }
  const TypeInfo* ServiceIdentifyingType() const override { return serviceIdentifyingType_; }
  // Resolves the implementation from configuration or the declared default.
  void Initialize() override;

 protected:
  std::string RecordTypeName() const override { return "TypeConfigurableCoreServiceInitializer"; }

 private:
  const TypeInfo* serviceType_ = nullptr;
  const TypeInfo* serviceIdentifyingType_;
  std::shared_ptr<PropertyTree> config_;
};

// The record of a module service class.
class TypeCoreServiceInitializer final : public CoreServiceInitializer {
 public:
  TypeCoreServiceInitializer(const TypeRegistry& registry, const TypeInfo& serviceType);

  const TypeInfo* ServiceType() const override { return &serviceType_; }
  const TypeInfo* ServiceIdentifyingType() const override { return serviceIdentifyingType_; }

 protected:
  std::string RecordTypeName() const override { return "TypeCoreServiceInitializer"; }

 private:
  const TypeInfo& serviceType_;
  const TypeInfo* serviceIdentifyingType_;
};

}  // namespace Velmora
