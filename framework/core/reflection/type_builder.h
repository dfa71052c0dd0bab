/*
 * Turns a chain of calls on a C++ type into a TypeInfo of type-erased functions that create
 * objects and that write, read, reset and copy their fields through void pointers. The constructor
 * inserts the TypeInfo into the registry at once, and the chained calls then fill it in through
 * one shared pointer. Own fields and base links are only gathered at first; the destructor merges
 * them into the final field list. A base's builder must therefore have been destroyed before a
 * derived type's builder is, or the base's merged list is not there to copy.
 */
#pragma once

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/reflection/type_registry.h"
#include "framework/core/serialization/json/i_custom_json_serialization.h"
#include "framework/core/serialization/json/json_field_marks.h"
#include "framework/core/serialization/json/json_value.h"

namespace Velmora {

// Registers one type: registry.Add<Car>("Game.Car").Base<ICar>().Field("speed", &Car::speed).
// The registration is complete when the builder goes out of scope; register bases first.
template <typename T>
class TypeBuilder {
 public:
  TypeBuilder(TypeRegistry& registry, std::string fullName) : registry_(registry) {
    auto info = std::unique_ptr<TypeInfo>(new TypeInfo(std::move(fullName), std::type_index(typeid(T))));
    // The shared_ptr<void> keeps the deleter made for T, so the object is destroyed correctly
    // although its type is erased.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info->create_ = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    info->isAbstract_ = std::is_abstract_v<T>;
    if constexpr (std::is_base_of_v<Serialization::Json::ICustomJsonSerialization, T>) {
      info->customWrite_ = [](const void* object) { return static_cast<const T*>(object)->Serialize(); };
      info->customRead_ = [](void* object, const PropertyTree& tree) { static_cast<T*>(object)->Deserialize(tree); };
    }
    type_ = registry.Insert(std::move(info), rejected_);
  }
  // A second builder would rebuild the field list of the same type when it went out of scope,
  // perhaps before the chain had ended.
  TypeBuilder(const TypeBuilder&) = delete;
  TypeBuilder& operator=(const TypeBuilder&) = delete;

  ~TypeBuilder() {
    // Own fields first, then each base's, the order in which a record's JSON lists them.
    type_->fields_ = type_->ownFields_;
    // A base's list already holds what it took from its own bases, so one level of links covers
    // the whole ancestry. Each field is taken by value, which leaves the base's accessors as they
    // were.
    for (const auto& link : type_->bases_) {
      for (FieldInfo field : link.base->fields_) {
        auto upcast = link.upcast;
        // The base's accessor expects the address of its own subobject, which can differ from the
        // record's under multiple inheritance. If B starts 16 bytes into T, a record at 0x1000 is
        // passed on as 0x1010. The const_cast only satisfies the upcast's signature; the accessor
        // receives a const pointer again.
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
    // An unregistered B adds no link, so T gets none of its fields. The order of Base calls is the
    // order in which the bases' fields follow T's own.
    const TypeInfo* base = registry_.Find<B>();
    if (base != nullptr) {
      // The void pointer holds the address of a T, so it must become a T* first; casting straight
      // to B* would skip the address adjustment.
      type_->bases_.push_back({base, [](void* object) -> void* { return static_cast<B*>(static_cast<T*>(object)); }});
    }
    return *this;
  }

  TypeBuilder& FormerlyKnownAs(std::string previousName) {
    // Indexing comes before the move below, which empties the name.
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

  // E must be exactly T, so a plain integer or another enumeration does not compile.
  template <typename E>
    requires std::is_enum_v<T> && std::is_same_v<E, T>
  TypeBuilder& Value(std::string name, E value) {
    type_->enumValues_.push_back({std::move(name), static_cast<std::int64_t>(value)});
    return *this;
  }

  // C is deduced from the member pointer: for a member inherited from a base it is that base, and
  // the accessors still start from a T*. As a template parameter it also lets TypeBuilder be
  // instantiated for enumerations, where a pointer to member of T would be ill-formed.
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
    field.reset = [member](void* record) { Json::detail::Reset(static_cast<T*>(record)->*member); };
    field.copy = [member](void* target, const void* source) {
      Json::detail::Assign(static_cast<T*>(target)->*member, static_cast<const T*>(source)->*member);
    };
    type_->ownFields_.push_back(std::move(field));
    return *this;
  }

  // The same with marks: .Field("price", &Offer::price, SerializeToJsonAs{"p"}, SerializeToJsonAsString{}).
  template <typename M, typename C = T, typename Mark, typename... Marks>
    requires std::is_class_v<C> && (!std::is_same_v<std::decay_t<Mark>, FieldOptions>)
  TypeBuilder& Field(std::string name, M C::*member, Mark mark, Marks... marks) {
    FieldOptions options;
    Apply(options, mark);
    (Apply(options, marks), ...);
    // The constraint keeps FieldOptions out of this overload, so this call reaches the one above
    // instead of itself. Marks are applied left to right, so of two aliases the last one stays.
    return Field(std::move(name), member, std::move(options));
  }

  // A constructor with arguments, for ReflectionUtility::CreateInstance with an argument list.
  template <typename... Args>
  TypeBuilder& Constructor() {
    static_assert(!std::is_abstract_v<T>, "an abstract type has no constructor to register");
    static_assert(std::is_constructible_v<T, std::decay_t<Args>...>, "T has no such constructor");
    ConstructorInfo constructor;
    // Types are compared after decay: Constructor<const std::string&, int> is listed as
    // std::string, int. CreateInstance turns text literals into std::string, so a parameter
    // declared as const char* would not match one.
    constructor.parameters = {std::type_index(typeid(std::decay_t<Args>))...};
    constructor.create = [](std::vector<std::any>& arguments) -> std::shared_ptr<void> {
      return Construct<std::decay_t<Args>...>(arguments, std::index_sequence_for<Args...>{});
    };
    type_->constructors_.push_back(std::move(constructor));
    return *this;
  }

  // Called after a read has filled the object's fields.
  template <typename C = T>
    requires std::is_class_v<C>
  TypeBuilder& AfterRead(void (C::*hook)()) {
    // One hook is kept per type, and a later call replaces it. The destructor merges only fields,
    // so a base's hook is not copied to T.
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
  static void Apply(FieldOptions& options, const Serialization::Json::SerializeToJsonAs& mark) { options.alias = mark.Alias; }
  static void Apply(FieldOptions& options, Serialization::Json::SerializeToJsonAsString) { options.asString = true; }
  static void Apply(FieldOptions& options, Serialization::Json::EncodeInstanceTypeToJson) { options.encodeInstanceType = true; }

  template <typename... Args, std::size_t... I>
  static std::shared_ptr<void> Construct(std::vector<std::any>& arguments, std::index_sequence<I...>) {
    // The arguments must match the parameter list in count, order and exact type: any_cast throws
    // on another type, and the index is not checked. Values are moved out, so the list cannot be
    // used for a second object.
    return std::make_shared<T>(std::any_cast<Args>(std::move(arguments[I]))...);
  }

  TypeRegistry& registry_;
  // Destroyed after the destructor's body, so it outlives the merging of fields. While it is set,
  // former names are recorded on the type but not indexed in the registry.
  std::unique_ptr<TypeInfo> rejected_;
  TypeInfo* type_;
};

template <typename T>
TypeBuilder<T> TypeRegistry::Add(std::string fullName) {
  // The builder is constructed directly in the caller, as it cannot be copied. An unnamed one
  // lives to the end of the full expression, so the registration completes at the chain's
  // semicolon.
  return TypeBuilder<T>(*this, std::move(fullName));
}

}  // namespace Velmora
