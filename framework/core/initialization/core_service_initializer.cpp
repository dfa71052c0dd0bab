/*
 * Keeps one start-up record per service, from finding its implementation type to shutting it down.
 * A record first settles its type and dependency names, then creates the instance through the
 * registry, and only then can it be initialised. Ordinary services give their result as soon as
 * their call returns, while asynchronous ones report through events connected when the instance is
 * created. Both routes update the same initialised flag and end in the callback handed in by the
 * caller.
 */
#include "framework/core/initialization/core_service_initializer.h"

#include <exception>
#include <utility>

#include "engine/core/console.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/properties/property_tree.h"

namespace Velmora {

namespace {
constexpr const char* kWillInitializeAsync = "Will initialize service asynchronously: ";
constexpr const char* kWillInitializeSync = "Will initialize service synchronously: ";
// The editor's logger configurator announced itself before logging was set up; it stays quiet.
constexpr std::string_view kQuietServiceName = "EditorLoggerConfiguratorService";

// Replaces the first occurrence of the marker only; text without the marker comes back unchanged.
std::string Fill(std::string text, std::string_view marker, std::string_view value) {
  if (auto at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), value);
  return text;
}
}  // namespace

// A record without an implementation still prints, for example as " -
// TypeConfigurableCoreServiceInitializer".
std::string CoreServiceInitializer::ToString() const {
  const TypeInfo* type = ServiceType();
  return (type ? type->FullName() : std::string()) + " - " + RecordTypeName();
}

// A declaration on the identifying type wins over one on the implementation, which is consulted
// only when the former has none.
const ServiceInitializationConfiguration* CoreServiceInitializer::GetServiceInitializationConfiguration() const {
  const TypeInfo* identifying = ServiceIdentifyingType();
  if (identifying == nullptr) return nullptr;
  if (const auto* own = identifying->Find<ServiceInitializationConfiguration>()) return own;
  const TypeInfo* type = ServiceType();
  return type ? type->Find<ServiceInitializationConfiguration>() : nullptr;
}

// Without a declaration on either type the answer is false.
bool CoreServiceInitializer::FailCoreInitializationOnServiceInitializationFail() const {
  const auto* declaration = GetServiceInitializationConfiguration();
  return declaration != nullptr && declaration->FailCoreInitializationOnServiceInitializationFail;
}

bool CoreServiceInitializer::Matches(const TypeInfo& type) const {
  const TypeInfo* implementation = ServiceType();
  const TypeInfo* identifying = ServiceIdentifyingType();
  if (&type == implementation || &type == identifying) return true;
  if (type.Find<ObsoleteType>() == nullptr || identifying == nullptr) return false;
  return type.IsAssignableTo(*identifying) || identifying->IsAssignableTo(type);
}

// Yields one entry per name in declared order. Names that resolve to nothing stay in the list with
// a null type, so callers can still see and report them.
std::vector<DeclaredService> CoreServiceInitializer::Resolve(const std::vector<std::string>& names) const {
  std::vector<DeclaredService> services;
  services.reserve(names.size());
  for (const std::string& name : names) services.push_back({name, name.empty() ? nullptr : registry_.Find(name)});
  return services;
}

// The service form of each declaration hides the module form; the two are not merged. Required and
// initialize-after lists are chosen independently, so a class may mix forms between them.
void CoreServiceInitializer::InitializeRequiredServicesTypesList() {
  const TypeInfo* type = ServiceType();
  if (type == nullptr) return;
  if (const auto* required = type->Find<Velmora::RequiredServices>()) {
    requiredServices_ = Resolve(required->RequiredServicesTypeNames);
  } else if (const auto* modules = type->Find<RequiredModules>()) {
    requiredServices_ = Resolve(modules->RequiredModulesTypeNames);
  }
  if (const auto* after = type->Find<Velmora::InitializeAfterServices>()) {
    initializeAfterServices_ = Resolve(after->ServicesTypeNames);
  } else if (const auto* modules = type->Find<InitializeAfterModules>()) {
    initializeAfterServices_ = Resolve(modules->ModulesTypeNames);
  }
}

void CoreServiceInitializer::CreateServiceInstance() {
  // A repeated call keeps the existing instance and avoids connecting the event handlers twice.
  if (serviceInstance_) return;
  const TypeInfo* type = ServiceType();
  const TypeInfo* identifying = ServiceIdentifyingType();
  if (type == nullptr) return;
  // Checked before anything is constructed: a configured name may point at any registered type.
  std::shared_ptr<ICoreServiceBase> instance;
  // Without an identifying type nothing is created, and the empty instance leads to the error
  // below.
  if (identifying != nullptr && type->IsAssignableTo(*identifying)) instance = registry_.CreateInstance<ICoreServiceBase>(*type);
  if (!instance) {
    std::string message = Fill(kWrongImplementationMessage, "{0}", type->FullName());
    Exceptions::Throw(ArgumentException(Fill(std::move(message), "{1}", identifying ? identifying->FullName() : "")));
    return;
  }
  serviceInstance_ = std::move(instance);
  // Non-owning view of the same object, valid only while serviceInstance_ holds it; null marks a
  // synchronous service.
  asyncService_ = dynamic_cast<IAsyncCoreService*>(serviceInstance_.get());
  if (asyncService_ != nullptr) {
    connections_.push_back(asyncService_->InitializationSucceeded().Connect([this] { OnInitializationSucceeded(); }));
    connections_.push_back(asyncService_->InitializationFailed().Connect([this] { OnInitializationFailed(); }));
    connections_.push_back(asyncService_->Deinitialized().Connect([this] { OnDeinitialized(); }));
  }
  // The facade property is filled at creation, so it can expose a service that is not initialised
  // yet.
  if (coreProperty_ != nullptr) coreProperty_->set(serviceInstance_);
}

// Does not call Deinitialize on the service. It drops this record's reference and empties the
// facade property; other holders of the shared pointer keep the object alive.
void CoreServiceInitializer::ClearServiceInstance() {
  connections_.clear();
  asyncService_ = nullptr;
  serviceInstance_.reset();
  isServiceInitialized_ = false;
  if (coreProperty_ != nullptr) coreProperty_->set(nullptr);
}

// An already initialised service answers true without being started again, and a record without an
// instance answers false. The callback must not be empty, since these paths invoke it unchecked.
void CoreServiceInitializer::InitializeService(std::function<void(bool)> callback) {
  if (isServiceInitialized_) {
    callback(true);
    return;
  }
  if (!serviceInstance_) {
    callback(false);
    return;
  }
  const TypeInfo* identifying = ServiceIdentifyingType();
  if (asyncService_ != nullptr) {
    // Stored before the call because the service may report from inside Initialize.
    initializeCallback_ = std::move(callback);
    Log::Info(std::string(kWillInitializeAsync) + std::string(identifying ? identifying->Name() : ""));
    try {
      serviceInstance_->Initialize();
    } catch (...) {
      // A service that throws instead of reporting would otherwise hold start-up forever.
      Engine::Console::LogException(std::current_exception());
      // Does nothing if the service had already reported before throwing, because the callback was
      // used up then.
      Finish(false);
    }
    return;
  }
  if (ServiceType()->Name() != kQuietServiceName) {
    Log::Info(std::string(kWillInitializeSync) + std::string(identifying ? identifying->Name() : ""));
  }
  try {
    serviceInstance_->Initialize();
    // Returning without an exception is not enough: the service's own IsInitialized decides the
    // result.
    isServiceInitialized_ = serviceInstance_->IsInitialized();
  } catch (...) {
    Engine::Console::LogException(std::current_exception());
    isServiceInitialized_ = false;
  }
  // Called outside the try block, so an exception from the callback is not mistaken for a failure
  // of the service.
  callback(isServiceInitialized_);
}

void CoreServiceInitializer::OnInitializationSucceeded() {
  isServiceInitialized_ = true;
  Finish(true);
}

void CoreServiceInitializer::OnInitializationFailed() {
  isServiceInitialized_ = false;
  Finish(false);
}

void CoreServiceInitializer::Finish(bool result) {
  // Emptying the member before the call makes a second report harmless and lets the callback start
  // a new operation on this record.
  if (auto callback = std::exchange(initializeCallback_, nullptr)) callback(result);
}

// For an asynchronous service the initialised flag and the callback wait for its Deinitialized
// event. Otherwise both are handled before returning, even when there is no instance.
void CoreServiceInitializer::DeinitializeService(std::function<void()> callback) {
  if (asyncService_ != nullptr) {
    deinitializeCallback_ = std::move(callback);
    serviceInstance_->Deinitialize();
    return;
  }
  if (serviceInstance_) serviceInstance_->Deinitialize();
  isServiceInitialized_ = false;
  callback();
}

void CoreServiceInitializer::OnDeinitialized() {
  isServiceInitialized_ = false;
  if (auto callback = std::exchange(deinitializeCallback_, nullptr)) callback();
}

TypeConfigurableCoreServiceInitializer::TypeConfigurableCoreServiceInitializer(const TypeRegistry& registry,
                                                                               const TypeInfo* serviceIdentifyingType,
                                                                               std::shared_ptr<PropertyTree> config)
    : CoreServiceInitializer(registry), serviceIdentifyingType_(serviceIdentifyingType), config_(std::move(config)) {
  // Initialize dereferences this pointer unchecked, so null is refused here.
  if (serviceIdentifyingType == nullptr) throw ArgumentException("Value cannot be null.", "serviceIdentifyingType");
}

void TypeConfigurableCoreServiceInitializer::Initialize() {
  const auto* key = serviceIdentifyingType_->Find<ServiceTypeKey>();
  if (key == nullptr) {
    Log::Error(Fill(kNoTypeKeyMessage, "{0}", serviceIdentifyingType_->FullName()));
    return;
  }
  PropertyPtr configured;
  // With a TypeKey of "audio" the path read is "servicesFacade/servicesConfig/audio".
  if (config_) configured = config_->GetProperty(std::string(kServicesConfigPath) + "/" + key->TypeKey);
  if (configured && !configured->Value().empty()) {
    serviceType_ = Registry().Find(configured->Value());
    // A configured name that cannot be found does not fall back to the default; the record keeps a
    // null type and CanCreateInstance stays false.
    if (serviceType_ == nullptr) {
      Log::Error(Fill(kTypeNotFoundMessage, "{0}", configured->Value()));
      return;
    }
  } else if (!key->DefaultType.empty()) {
    serviceType_ = Registry().Find(key->DefaultType);
  }
  if (serviceType_ != nullptr) InitializeRequiredServicesTypesList();
}

// If no identifying interface matches, the class remains its own identifying type.
TypeCoreServiceInitializer::TypeCoreServiceInitializer(const TypeRegistry& registry, const TypeInfo& serviceType)
    : CoreServiceInitializer(registry), serviceType_(serviceType), serviceIdentifyingType_(&serviceType) {
  // The class's identifying interfaces in registration order stand in for its declared order.
  for (const TypeInfo* candidate : registry.Types()) {
    if (candidate != &serviceType && candidate->IsInterface() && candidate->Find<Velmora::ServiceIdentifyingType>() != nullptr &&
        serviceType.IsAssignableTo(*candidate)) {
      serviceIdentifyingType_ = candidate;
      break;
    }
  }
  // Reaches the virtual ServiceType, which the base constructor could not do; by now this class's
  // override and its members are ready.
  InitializeRequiredServicesTypesList();
}

}  // namespace Velmora
