#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/serialization/json/json_object_type.h"

namespace Velmora {

class PropertyTree;

// How one field is written and read as JSON.
struct FieldOptions {
  std::string alias;                // the JSON key instead of the field's name
  bool asString = false;            // numbers, booleans and enumerations written in quotes
  bool encodeInstanceType = false;  // write the concrete type's name with the value
};

// A registered field, erased of its record's type: the functions take the record's address.
struct FieldInfo {
  std::string name;
  FieldOptions options;
  std::function<void(const void* record, std::string& out)> write;
  std::function<void(void* record, std::string_view text, Serialization::Json::JsonObjectType kind)> readLeaf;
  std::function<void(void* record, const std::shared_ptr<PropertyTree>& tree)> readTree;
  std::function<void(void* record)> reset;  // what the JSON value null gives
  std::function<void(void* target, const void* source)> copy;

  const std::string& JsonKey() const { return options.alias.empty() ? name : options.alias; }
};

// A constructor registered with its parameter types (decayed); `create` moves its arguments out.
struct ConstructorInfo {
  std::vector<std::type_index> parameters;
  std::function<std::shared_ptr<void>(std::vector<std::any>& arguments)> create;
};

struct EnumEntry {
  std::string name;
  std::int64_t value;
};

// What the framework knows of one registered type: its names, what it derives from or implements,
// how to create it, its JSON fields and the declarations attached to it.
class TypeInfo {
 public:
  const std::string& FullName() const { return fullName_; }
  // The name without its namespace.
  std::string_view Name() const;
  const std::string& ModuleName() const { return module_; }
  // "Full.Name, Module": the form written into JSON and accepted back by the registry's lookup.
  std::string QualifiedName() const;
  const std::vector<std::string>& FormerNames() const { return formerNames_; }
  std::type_index Type() const { return type_; }

  bool IsInterface() const { return isInterface_; }
  bool IsAbstract() const { return isAbstract_ || isInterface_; }
  bool CanCreate() const { return static_cast<bool>(create_); }
  bool EncodesInstanceType() const { return encodeInstanceType_; }
  bool SerializesAsString() const { return asString_; }

  // The type's own fields in registration order, then those of its bases.
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  // By name first, then by alias; exact match.
  const FieldInfo* FindField(std::string_view key) const;
  const std::vector<EnumEntry>& EnumValues() const { return enumValues_; }
  const std::function<void(void*)>& AfterRead() const { return afterRead_; }

  bool IsAssignableTo(const TypeInfo& other) const;
  // The same by C++ type, for a base that may be registered elsewhere or not at all.
  bool IsAssignableTo(std::type_index other) const;
  // The address of the `target` part of an object of this type; null when not assignable.
  void* CastTo(const TypeInfo& target, void* object) const;
  const void* CastTo(const TypeInfo& target, const void* object) const {
    return CastTo(target, const_cast<void*>(object));
  }
  void* CastTo(std::type_index target, void* object) const;
  // A new default object of exactly this type; empty for abstract types.
  std::shared_ptr<void> Create() const { return create_ ? create_() : nullptr; }
  // A new object from the first registered constructor whose parameter types are exactly the
  // arguments' (no arguments: the default constructor); empty when none matches.
  std::shared_ptr<void> Create(std::vector<std::any>& arguments) const;
  const std::vector<ConstructorInfo>& Constructors() const { return constructors_; }

  // Set for a type that converts itself to and from a tree (ICustomJsonSerialization).
  const std::function<std::shared_ptr<PropertyTree>(const void*)>& CustomWrite() const { return customWrite_; }
  const std::function<void(void*, const PropertyTree&)>& CustomRead() const { return customRead_; }

  // A declaration attached to this type itself (bases are not consulted).
  template <typename A>
  const A* Find() const {
    auto it = declarations_.find(std::type_index(typeid(A)));
    return it == declarations_.end() ? nullptr : std::any_cast<A>(&it->second);
  }

 private:
  friend class TypeRegistry;
  template <typename T>
  friend class TypeBuilder;

  struct BaseLink {
    const TypeInfo* base;
    void* (*upcast)(void*);
  };

  TypeInfo(std::string fullName, std::type_index type) : fullName_(std::move(fullName)), type_(type) {}

  std::string fullName_;
  std::string module_;
  std::vector<std::string> formerNames_;
  std::type_index type_;
  bool isInterface_ = false;
  bool isAbstract_ = false;
  bool encodeInstanceType_ = false;
  bool asString_ = false;
  std::vector<BaseLink> bases_;
  std::function<std::shared_ptr<void>()> create_;
  std::vector<ConstructorInfo> constructors_;
  std::function<std::shared_ptr<PropertyTree>(const void*)> customWrite_;
  std::function<void(void*, const PropertyTree&)> customRead_;
  std::vector<FieldInfo> ownFields_;
  std::vector<FieldInfo> fields_;
  std::vector<EnumEntry> enumValues_;
  std::function<void(void*)> afterRead_;
  std::unordered_map<std::type_index, std::any> declarations_;
};

}  // namespace Velmora
