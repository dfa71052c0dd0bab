#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "framework/core/reflection/type_registry.h"
#include "framework/core/serialization/json/json_value.h"

namespace Velmora {

// Registers one type: registry.Add<Car>("Game.Car").Base<ICar>().Field("speed", &Car::speed).
// The registration is complete when the builder goes out of scope; register bases first.
template <typename T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, std::string fullName) : registry_(registry) {
    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(std::move(fullName), std::type_index(typeid(T))));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->create_ = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    info->isAbstract_ = std::is_abstract_v<T>;
    type_ = registry.Insert(std::move(info), rejected_);
  }
  TypeBuilder(const TypeBuilder&) = delete;
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  ~TypeBuilder() {
    // Own fields first, then each base's, the order in which a record's JSON lists them.
    type_->fields_ = type_->ownFields_;
    for (const auto& link : type_->bases_) {
      for (FieldInfo field : link.base->fields_) {
        auto upcast = link.upcast;
        field.write = [write = field.write, upcast](const void* record, std::string& out) {
          write(upcast(const_cast<void*>(record)), out);
        };
        field.readLeaf = [read = field.readLeaf, upcast](void* record, std::string_view text,
                                                        Serialization::Json::JsonObjectType kind) { read(upcast(record), text, kind); };
        field.readTree = [read = field.readTree, upcast](void* record, const std::shared_ptr<PropertyTree>& tree) {
          read(upcast(record), tree);
        };
        field.reset = [reset = field.reset, upcast](void* record) { reset(upcast(record)); };
        field.copy = [copy = field.copy, upcast](void* target, const void* source) {
          copy(upcast(target), upcast(const_cast<void*>(source)));
        };
        type_->fields_.push_back(std::move(field));
      }
    }
  }

  TypeBuilder& Interface() {
    type_->isInterface_ = true;
    type_->create_ = nullptr;
    return *this;
  }
  TypeBuilder& Abstract() {
    type_->isAbstract_ = true;
    type_->create_ = nullptr;
    return *this;
  }

  // T derives from or implements B; B must be registered already.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base of T");
    const TypeInfo* base = registry_.Find<B>();
    if (base != nullptr) {
      type_->bases_.push_back({base, [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); }});
    }
    return *this;
  }

  TypeBuilder& FormerlyKnownAs(std::string previousName) {
    if (!rejected_) registry_.IndexFormerName(previousName, type_);
    type_->formerNames_.push_back(std::move(previousName));
    return *this;
  }

  // Always write the concrete type's name with values of this type.
  TypeBuilder& EncodeInstanceType() {
    type_->encodeInstanceType_ = true;
    return *this;
  }
  // An enumeration written by its name.
  TypeBuilder& SerializeAsString() {
    type_->asString_ = true;
    return *this;
  }

  template <typename E>
    requires std::is_enum_v<T> && std::is_same_v<E, T>
  TypeBuilder& Value(std::string name, E value) {
    type_->enumValues_.push_back({std::move(name), static_cast<std::int64_t>(value)});
    return *this;
  }

  template <typename M, typename C = T>
    requires std::is_class_v<C>
  TypeBuilder& Field(std::string name, M C::*member, FieldOptions options = {}) {
    namespace Json = Serialization::Json;
    FieldInfo field;
    field.name = name;
    field.options = options;
    field.write = [member, options](const void* record, std::string& out) {
      Json::WriteValue(out, static_cast<const T*>(record)->*member, options);
    };
    field.readLeaf = [member, name](void* record, std::string_view text, Json::JsonObjectType kind) {
      Json::ReadLeaf(static_cast<T*>(record)->*member, text, kind, name);
    };
    field.readTree = [member, name](void* record, const std::shared_ptr<PropertyTree>& tree) {
      Json::ReadTree(static_cast<T*>(record)->*member, tree, name);
    };
    field.reset = [member](void* record) { static_cast<T*>(record)->*member = M{}; };
    field.copy = [member](void* target, const void* source) {
      static_cast<T*>(target)->*member = static_cast<const T*>(source)->*member;
    };
    type_->ownFields_.push_back(std::move(field));
    return *this;
  }

  // Called after a read has filled the object's fields.
  template <typename C = T>
    requires std::is_class_v<C>
  TypeBuilder& AfterRead(void (C::*hook)()) {
    type_->afterRead_ = [hook](void* object) { (static_cast<T*>(object)->*hook)(); };
    return *this;
  }

  // Attaches a declaration (any copyable record) that code reads back with TypeInfo::Find<A>().
  template <typename A>
  TypeBuilder& Declare(A declaration) {
    type_->declarations_[std::type_index(typeid(A))] = std::move(declaration);
    return *this;
  }

 private:
  TypeRegistry& registry_;
  std::unique_ptr<TypeInfo> rejected_;
  TypeInfo* type_;
};

template <typename T>
TypeBuilder<T> TypeRegistry::Add(std::string fullName) {
  return TypeBuilder<T>(*this, std::move(fullName));
}

}  // namespace Velmora
