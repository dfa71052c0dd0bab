/*
 * Keeps the table of registered types and answers questions about them. RegisterModules runs each
 * module's function, types enter through Insert, and the lookups read the maps that Insert and
 * IndexFormerName fill. Assignability and casts climb the base links recursively until they meet
 * the wanted type. Insert stamps a type with currentModule_, which is set only while a module's
 * function runs.
 */
#include "framework/core/reflection/type_registry.h"

#include <algorithm>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"

namespace Velmora {

namespace {
constexpr std::string_view kGenericNameMessage =
    "Invalid type name exception for type '{0}'. Generic types names are required to have assembly name specified";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
}  // namespace

std::string_view TypeInfo::Name() const {
  std::string_view name = fullName_;
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

std::string TypeInfo::QualifiedName() const { return module_.empty() ? fullName_ : fullName_ + ", " + module_; }

const FieldInfo* TypeInfo::FindField(std::string_view key) const {
  for (const FieldInfo& field : fields_)
    if (field.name == key) return &field;
  // A second pass, so a name beats an earlier field's alias: with field a (alias b) before field
  // b, the key b finds field b.
  for (const FieldInfo& field : fields_)
    if (!field.options.alias.empty() && field.options.alias == key) return &field;
  return nullptr;
}

bool TypeInfo::IsAssignableTo(const TypeInfo& other) const {
  if (&other == this) return true;
  return std::any_of(bases_.begin(), bases_.end(), [&](const BaseLink& link) { return link.base->IsAssignableTo(other); });
}

void* TypeInfo::CastTo(const TypeInfo& target, void* object) const {
  if (&target == this) return object;
  // Null stops here, so the upcast functions are not called with it.
  if (object == nullptr) return nullptr;
  for (const BaseLink& link : bases_) {
    // Each step converts the address as well as the type, because a base part may lie at an offset
    // inside the object. The search is depth first, and the first path that reaches the target
    // wins.
    if (void* found = link.base->CastTo(target, link.upcast(object))) return found;
  }
  return nullptr;
}

bool TypeInfo::IsAssignableTo(std::type_index other) const {
  if (other == type_) return true;
  return std::any_of(bases_.begin(), bases_.end(), [&](const BaseLink& link) { return link.base->IsAssignableTo(other); });
}

void* TypeInfo::CastTo(std::type_index target, void* object) const {
  if (target == type_) return object;
  if (object == nullptr) return nullptr;
  for (const BaseLink& link : bases_) {
    if (void* found = link.base->CastTo(target, link.upcast(object))) return found;
  }
  return nullptr;
}

std::shared_ptr<void> TypeInfo::Create(std::vector<std::any>& arguments) const {
  if (arguments.empty() && create_) return create_();
  for (const ConstructorInfo& constructor : constructors_) {
    if (constructor.parameters.size() != arguments.size()) continue;
    bool matches = true;
    // Types must be identical, with no conversions: an int argument does not match a long
    // parameter. Nothing is moved out during the comparison, so the next constructor still sees
    // the arguments whole.
    for (std::size_t i = 0; i < arguments.size() && matches; ++i) matches = constructor.parameters[i] == arguments[i].type();
    if (matches) return constructor.create(arguments);
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  // Built on the first call, so code that runs during static initialization can already register
  // types.
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::RegisterModules(std::span<const ModuleRegistration> modules) {
  for (const ModuleRegistration& module : modules) {
    if (HasModule(module.name)) continue;
    // The name is recorded before the function runs, so a module listed twice registers once.
    modules_.emplace_back(module.name);
    currentModule_ = std::string(module.name);
    module.registerTypes(*this);
    // Types added outside a module get an empty module name, and QualifiedName is then just the
    // full name.
    currentModule_.clear();
  }
}

bool TypeRegistry::HasModule(std::string_view name) const {
  return std::find(modules_.begin(), modules_.end(), name) != modules_.end();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  name = Trim(name);
  // Tested before the cut at the comma below, because a generic name can hold commas inside its
  // brackets. Generic names are never looked up: they throw or give null.
  const bool generic = name.find('[') != std::string_view::npos || name.find('`') != std::string_view::npos;
  if (generic) {
    // A generic name carries its arguments' module names inside brackets; without one it is ambiguous.
    if (name.find(',') == std::string_view::npos) {
      std::string message(kGenericNameMessage);
      message.replace(message.find("{0}"), 3, name);
      Exceptions::Throw(ArgumentException(message));
    }
    return nullptr;
  }
  // "Game.Offer, Game" is looked up as "Game.Offer".
  if (auto comma = name.find(','); comma != std::string_view::npos) name = Trim(name.substr(0, comma));
  std::string key(name);
  if (auto it = byName_.find(key); it != byName_.end()) return it->second;
  // Current names come first, so a type's former name cannot hide a type that bears that name now.
  if (auto it = byFormerName_.find(key); it != byFormerName_.end()) return it->second;
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::GetInheritingTypes(const TypeInfo& base, bool includeAbstract,
                                                              bool includeInterfaces) const {
  std::vector<const TypeInfo*> result;
  for (const TypeInfo* type : order_) {
    if (type == &base || !type->IsAssignableTo(base)) continue;
    if (type->IsInterface() && !includeInterfaces) continue;
    // IsAbstract is also true for interfaces, so they are excluded here; otherwise
    // includeInterfaces would have no effect without includeAbstract.
    if (!type->IsInterface() && type->IsAbstract() && !includeAbstract) continue;
    result.push_back(type);
  }
  return result;
}

TypeInfo* TypeRegistry::Insert(std::unique_ptr<TypeInfo> type, std::unique_ptr<TypeInfo>& rejected) {
  if (byName_.contains(type->fullName_) || byType_.contains(type->type_)) {
    // The caller's pointer keeps the refused type alive, so the returned address stays usable
    // while the registry remains unchanged.
    rejected = std::move(type);
    return rejected.get();
  }
  type->module_ = currentModule_;
  TypeInfo* added = type.get();
  byName_.emplace(added->fullName_, added);
  byType_.emplace(added->type_, added);
  order_.push_back(added);
  // The maps hold plain pointers; they stay valid when this vector grows, since only the owning
  // pointers move, not the types.
  types_.push_back(std::move(type));
  return added;
}

// The first type to claim a former name keeps it.
void TypeRegistry::IndexFormerName(const std::string& name, const TypeInfo* type) { byFormerName_.try_emplace(name, type); }

}  // namespace Velmora
