#pragma once

#include <string>
#include <vector>

#include "framework/core/reflection/type_registry.h"

namespace Velmora {

// Declarations attached to service classes and interfaces with TypeBuilder::Declare and read back,
// without inheritance, with TypeInfo::Find<D>(). Types inside them are kept by full name, so a
// declaration may name a service that this build does not contain.

// A facade service interface: configuration at `TypeKey` (below "servicesFacade/servicesConfig")
// names the implementation, else `DefaultType` does.
struct ServiceTypeKey {
  std::string TypeKey;
  std::string DefaultType;
};

// A module service interface: an implementing class is identified by it.
struct ServiceIdentifyingType {};

struct ServiceInitializationConfiguration {
  bool FailCoreInitializationOnServiceInitializationFail = false;
};

// Services that must exist exactly once and start first. Declared-but-empty means "requires
// nothing"; not declared at all means "requires every facade service".
struct RequiredServices {
  std::vector<std::string> RequiredServicesTypeNames;
};

// Services that, when present, start first.
struct InitializeAfterServices {
  std::vector<std::string> ServicesTypeNames;
};

// Older forms of the two above, read only when the newer one is absent.
struct RequiredModules {
  std::vector<std::string> RequiredModulesTypeNames;
};
struct InitializeAfterModules {
  std::vector<std::string> ModulesTypeNames;
};

// A type kept only for old configurations: dependency matching accepts its relatives too.
struct ObsoleteType {};

// The full names of registered types, for building declarations from types. A type not registered
// yet gives an empty name, which matches nothing.
template <typename... Ts>
std::vector<std::string> ServiceNames(const TypeRegistry& registry) {
  std::vector<std::string> names;
  (
      [&] {
        const TypeInfo* type = registry.template Find<Ts>();
        names.push_back(type ? type->FullName() : std::string());
      }(),
      ...);
  return names;
}

}  // namespace Velmora
