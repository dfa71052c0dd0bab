#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/reflection/type_registry.h"

namespace Velmora {

// Types by name and new objects of them, over the process-wide type registry.
class ReflectionUtility {
 public:
  static constexpr std::string_view kNoMatchingConstructor = "Type '{0}' has no constructor that takes these arguments";

  // The registry's lookup: full name, then the names types were formerly known as; an assembly
  // qualification after "," is dropped. Null when unknown.
  static const TypeInfo* GetTypeIncludingFormerNames(std::string_view name) { return TypeRegistry::Global().Find(name); }

  // A new object of the named type seen as Base, built by the registered constructor whose
  // parameters are exactly the arguments' types (text literals count as std::string); none when
  // the type is unknown, abstract or not a Base. No matching constructor is a programming error.
  template <typename Base, typename... Args>
  static std::shared_ptr<Base> CreateInstance(std::string_view name, Args&&... args) {
    const TypeInfo* type = GetTypeIncludingFormerNames(name);
    return type ? CreateInstance<Base>(*type, std::forward<Args>(args)...) : nullptr;
  }
  template <typename Base, typename... Args>
  static std::shared_ptr<Base> CreateInstance(const TypeInfo& type, Args&&... args) {
    if (!type.IsAssignableTo(std::type_index(typeid(Base))) || type.IsAbstract()) return nullptr;
    std::vector<std::any> arguments;
    arguments.reserve(sizeof...(Args));
    (arguments.emplace_back(Argument(std::forward<Args>(args))), ...);
    std::shared_ptr<void> object = type.Create(arguments);
    if (!object) {
      std::string message(kNoMatchingConstructor);
      message.replace(message.find("{0}"), 3, type.FullName());
      Exceptions::Throw(ArgumentException(message, "args"));
      return nullptr;
    }
    return std::shared_ptr<Base>(object, static_cast<Base*>(type.CastTo(std::type_index(typeid(Base)), object.get())));
  }

  // Every registered type that derives from or implements `base`, in registration order.
  static std::vector<const TypeInfo*> GetInheritingTypes(const TypeInfo& base, bool includeAbstract, bool includeInterfaces) {
    return TypeRegistry::Global().GetInheritingTypes(base, includeAbstract, includeInterfaces);
  }

 private:
  template <typename A>
  static auto Argument(A&& argument) {
    using Plain = std::decay_t<A>;
    if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*>) {
      return std::string(argument);
    } else {
      return Plain(std::forward<A>(argument));
    }
  }
};

}  // namespace Velmora
