#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/reflection/type_info.h"

namespace Velmora {

template <typename T>
class TypeBuilder;
class TypeRegistry;

// One module's registration function, called in the order of the table that lists them.
struct ModuleRegistration {
  std::string_view name;
  void (*registerTypes)(TypeRegistry& registry);
};

// Full type names to types. C++ has no reflection, so every module registers its types through an
// explicit function; the order of registration is the order of `Types()`, which decides the start
// order of services and "the first type implementing X". A name or type registered twice keeps its
// first registration.
class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  static TypeRegistry& Global();

  // Starts the registration of T; defined with the builder (type_builder.h).
  template <typename T>
  TypeBuilder<T> Add(std::string fullName);

  // Runs each module's registration in table order, marking its types with the module's name.
  void RegisterModules(std::span<const ModuleRegistration> modules);
  bool HasModule(std::string_view name) const;

  // The lookup configuration uses: an assembly qualification after "," is dropped, then the full
  // name is tried, then the names types were formerly known as. Null when unknown.
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <typename T>
  const TypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }

  const std::vector<const TypeInfo*>& Types() const { return order_; }
  // Every registered type, other than `base` itself, that derives from or implements it, in
  // registration order.
  std::vector<const TypeInfo*> GetInheritingTypes(const TypeInfo& base, bool includeAbstract, bool includeInterfaces) const;

  // Creates the named type as a Base. Null, before anything is constructed, when the name is not
  // registered, does not implement Base, or names an abstract type.
  template <typename Base>
  std::shared_ptr<Base> CreateInstance(std::string_view name) const {
    const TypeInfo* type = Find(name);
    return type ? CreateInstance<Base>(*type) : nullptr;
  }
  template <typename Base>
  std::shared_ptr<Base> CreateInstance(const TypeInfo& type) const {
    const TypeInfo* base = Find<Base>();
    if (base == nullptr || !type.CanCreate() || !type.IsAssignableTo(*base)) return nullptr;
    std::shared_ptr<void> object = type.Create();
    return std::shared_ptr<Base>(object, static_cast<Base*>(type.CastTo(*base, object.get())));
  }

 private:
  template <typename T>
  friend class TypeBuilder;

  // Takes the new type in, or gives it back when its name or type is already registered.
  TypeInfo* Insert(std::unique_ptr<TypeInfo> type, std::unique_ptr<TypeInfo>& rejected);
  void IndexFormerName(const std::string& name, const TypeInfo* type);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<const TypeInfo*> order_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::string, const TypeInfo*> byFormerName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  std::vector<std::string> modules_;
  std::string currentModule_;
};

}  // namespace Velmora
