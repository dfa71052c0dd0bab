/*
 * Converts C++ values to JSON text and back, with the branch for each type picked at compile time.
 * WriteValue appends to one output string and calls itself for elements of containers. Reading
 * starts from a parsed property tree and is split in two: ReadLeaf takes a single text, ReadTree
 * takes a sub-tree, and containers choose between them for each child. Types without a branch of
 * their own are handled as records, which must be registered in the TypeRegistry beforehand. Most
 * scalars that fail to convert are logged and set to a default, while enumerations and values of
 * the wrong shape for a container or record throw.
 */
#pragma once

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <array>
#include <chrono>

#include "engine/core/clock.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/properties/property_tree.h"
#include "framework/core/reflection/type_registry.h"
#include "framework/core/serialization/json/json_object_type.h"
#include "framework/core/serialization/json/json_field_utility.h"
#include "framework/core/serialization/json/json_parser.h"
#include "framework/core/serialization/json/json_time.h"
#include "framework/core/serialization/json/i_custom_json_serialization.h"

// How each kind of C++ value is written to and read from JSON: text, booleans, characters, integers,
// reals, enumerations, date-times and time spans, optional values, lists, fixed-size arrays (nested
// for more dimensions), dictionaries, property trees, objects that convert themselves, shared
// objects and registered records.
namespace Velmora::Serialization::Json {

// Key under which WriteRecord stores the concrete type's name. InstanceType looks it up when
// reading, so changing it makes existing JSON lose its type information.
inline constexpr std::string_view kEncodedTypeKey = "core_InstanceType";
inline constexpr std::string_view kEncodedValueKey = "core_InstanceValue";

namespace detail {

// These traits recognise the templates themselves, whatever their arguments, allocators and
// comparers included. A class derived from one of them does not match and is treated by the later
// branches.
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <typename T> struct IsShared : std::false_type {};
template <typename T> struct IsShared<std::shared_ptr<T>> : std::true_type {};

template <typename T> struct IsStdArray : std::false_type {};
template <typename T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <typename T> struct IsTimePoint : std::false_type {};
// Only system_clock time points count, since they can be turned into calendar fields. A time point
// of another clock ends up in the record branch and needs a registered type.
template <typename D> struct IsTimePoint<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};
template <typename T> struct IsDuration : std::false_type {};
template <typename R, typename P> struct IsDuration<std::chrono::duration<R, P>> : std::true_type {};

// A fixed-size array: std::array or a built-in array; more dimensions nest.
template <typename T>
inline constexpr bool kIsFixedArray = IsStdArray<T>::value || std::is_array_v<T>;
// A UTF-16 unit or a code point: read from one character as well as from its code.
template <typename T>
inline constexpr bool kIsCharacter = std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
template <typename T>
inline constexpr bool kIsTimeValue = std::is_same_v<T, ::Engine::Clock::CalendarTime> || IsTimePoint<T>::value || IsDuration<T>::value;

// Types that have only a leaf form. ReadTree uses this to turn away a sub-tree before it tries the
// container and record branches.
template <typename T>
inline constexpr bool kIsScalar =
    std::is_same_v<T, std::string> || std::is_arithmetic_v<T> || std::is_enum_v<T> || kIsTimeValue<T>;

// Gives the outermost dimension only: 2 for int[2][3]. The inner arrays are reached when the
// callers recurse into the elements.
template <typename T>
std::size_t FixedSize() {
  if constexpr (std::is_array_v<T>) return std::extent_v<T>;
  else return std::tuple_size_v<T>;
}

// Assignment and reset that also work for built-in arrays.
template <typename T>
void Assign(T& target, const T& source) {
  // Built-in arrays cannot be assigned as a whole, so they are copied element by element,
  // recursing for further dimensions.
  if constexpr (std::is_array_v<T>) {
    for (std::size_t i = 0; i < std::extent_v<T>; ++i) Assign(target[i], source[i]);
  } else {
    target = source;
  }
}
template <typename T>
void Reset(T& value) {
  if constexpr (std::is_array_v<T>) {
    for (auto& element : value) Reset(element);
  } else {
    value = T{};
  }
}

// One character (one UTF-16 unit for char16_t), else a decimal code in range.
bool ParseCharacter(std::string_view text, char32_t limit, char32_t& value);

// Logs "Can't parse and match type for field: ..." for a value that does not convert.
void LogConversionFailure(std::string_view field, std::string_view text);
[[noreturn]] void FailAssign(std::string_view field, std::string_view text, std::string_view typeName);
const TypeInfo& RequireType(std::type_index type);

bool ParseBool(std::string_view text, bool& value);
bool ParseSigned(std::string_view text, long long& value);
bool ParseUnsigned(std::string_view text, unsigned long long& value);
bool ParseFloat(std::string_view text, float& value);
bool ParseDouble(std::string_view text, double& value);
void WriteFloat(float value, std::string& out);
void WriteDouble(double value, std::string& out);
void WriteSigned(long long value, std::string& out);
void WriteUnsigned(unsigned long long value, std::string& out);
// Number or defined name; false when neither.
bool ParseEnum(const TypeInfo* type, std::string_view text, std::int64_t& value);
const std::string* EnumName(const TypeInfo* type, std::int64_t value);

void WriteRecord(const TypeInfo& type, const void* record, std::string& out, bool withTypeName);
void ReadRecord(const TypeInfo& type, void* record, const PropertyTree& tree);
// The concrete type named by the tree, when it is registered and assignable to `declared`.
const TypeInfo& InstanceType(const TypeInfo& declared, const PropertyTree& tree);

// A list's elements in index order; an object's leaves, then its sub-trees.
std::vector<PropertyTree::Entry> ChildrenInOrder(const PropertyTree& tree);
JsonObjectType KindOf(const TextProperty& leaf);

// Tells writers that the declared type alone will not be enough to create the object on reading,
// so the concrete name must be written. An unregistered type answers false.
template <typename T>
bool DeclaredAbstract() {
  const TypeInfo* type = TypeRegistry::Global().Find<T>();
  return type != nullptr && type->IsAbstract();
}

}  // namespace detail

// Declared ahead of the definitions because WriteKey and the container branches need them for
// other types. The default options are given here and cannot be repeated at the definition.
template <typename V>
void WriteValue(std::string& out, const V& value, const FieldOptions& options = {});
template <typename V>
void ReadLeaf(V& value, std::string_view text, JsonObjectType kind, std::string_view field);
// The tree must not be null, as most branches dereference it without a test.
template <typename V>
void ReadTree(V& value, const PropertyTreePtr& tree, std::string_view field);

// JSON object keys are always strings, so an integer key such as 7 is written as "7". ReadTree
// turns it back with ReadLeaf.
template <typename K>
void WriteKey(std::string& out, const K& key) {
  out += '"';
  if constexpr (std::is_same_v<K, std::string>) {
    JsonParser::AppendEscaped(key, out);
  } else if constexpr (std::is_enum_v<K> || std::is_integral_v<K>) {
    std::string text;
    WriteValue(text, key);
    JsonParser::AppendEscaped(text, out);
  } else {
    // The condition depends on K, so the assertion fires only when this function is used with an
    // unsupported key type and not whenever the header is included.
    static_assert(sizeof(K) == 0, "dictionary keys are text, integers or enumerations");
  }
  out += '"';
}

template <typename V>
void WriteValue(std::string& out, const V& value, const FieldOptions& options) {
  if constexpr (std::is_same_v<V, std::string>) {
    out += '"';
    JsonParser::AppendEscaped(value, out);
    out += '"';
  } else if constexpr (std::is_same_v<V, bool>) {
    // bool is an integral type too, so its branch must stay ahead of the integer one, or true
    // would be written as 1.
    if (options.asString) out += '"';
    out += value ? "true" : "false";
    if (options.asString) out += '"';
  } else if constexpr (std::is_floating_point_v<V>) {
    std::string text;
    // A long double is narrowed to double first, as there is no wider writer.
    if constexpr (std::is_same_v<V, float>) detail::WriteFloat(value, text);
    else detail::WriteDouble(static_cast<double>(value), text);
    // Not-a-number and infinities have no JSON number form; they go in quotes and read back.
    bool quote = options.asString || !JsonFieldUtility::IsValidJsonNumber(text);
    if (quote) out += '"';
    out += text;
    if (quote) out += '"';
  } else if constexpr (std::is_integral_v<V>) {
    if (options.asString) out += '"';
    if constexpr (std::is_signed_v<V>) detail::WriteSigned(static_cast<long long>(value), out);
    else detail::WriteUnsigned(static_cast<unsigned long long>(value), out);
    if (options.asString) out += '"';
  } else if constexpr (std::is_enum_v<V>) {
    const TypeInfo* type = TypeRegistry::Global().Find<V>();
    auto number = static_cast<std::int64_t>(value);
    const std::string* name = detail::EnumName(type, number);
    // The name is used only when asked for and when one exists. A value without an entry, such as
    // a combination of flags, goes out as a plain number, which ParseEnum accepts again.
    if ((options.asString || (type && type->SerializesAsString())) && name != nullptr) {
      out += '"';
      JsonParser::AppendEscaped(*name, out);
      out += '"';
    } else {
      detail::WriteSigned(number, out);
    }
  } else if constexpr (std::is_same_v<V, ::Engine::Clock::CalendarTime>) {
    out += '"';
    Time::WriteDateTime(value, out);
    out += '"';
  } else if constexpr (detail::IsTimePoint<V>::value) {
    out += '"';
    // The time point is converted to local calendar fields; the reader applies ToWallTime to go
    // back.
    Time::WriteDateTime(::Engine::Clock::LocalTime(std::chrono::time_point_cast<::Engine::Clock::WallTime::duration>(value)), out);
    out += '"';
  } else if constexpr (detail::IsDuration<V>::value) {
    out += '"';
    // The cast to ticks of 100 ns truncates towards zero, so 250 ns is written as 2 ticks.
    Time::WriteTimeSpan(std::chrono::duration_cast<Time::Ticks>(value), out);
    out += '"';
  } else if constexpr (detail::IsOptional<V>::value) {
    // An empty optional becomes null, and a filled one is written exactly like its content, with
    // the same options.
    if (value) WriteValue(out, *value, options);
    else out += "null";
  } else if constexpr (std::is_base_of_v<ICustomJsonSerialization, V>) {
    // The object supplies its own tree; a null tree is written as null so that the output stays
    // valid JSON.
    PropertyTreePtr tree = value.Serialize();
    if (tree) JsonParser::WriteTree(*tree, out);
    else out += "null";
  } else if constexpr (detail::kIsFixedArray<V>) {
    out += '[';
    for (std::size_t i = 0; i < detail::FixedSize<V>(); ++i) {
      if (i > 0) out += ',';
      // Further dimensions come from the recursion: an int[2][2] gives [[1,2],[3,4]].
      WriteValue(out, value[i], options);
    }
    out += ']';
  } else if constexpr (detail::IsVector<V>::value) {
    using Element = typename V::value_type;
    FieldOptions elementOptions = options;
    if constexpr (detail::IsShared<Element>::value) {
      // Elements held through an abstract type need their concrete name, or reading could not
      // create them. The |= keeps the name when the caller already asked for it.
      elementOptions.encodeInstanceType |= detail::DeclaredAbstract<typename Element::element_type>();
    }
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      WriteValue(out, element, elementOptions);
    }
    out += ']';
  } else if constexpr (detail::IsMap<V>::value) {
    out += '{';
    bool first = true;
    // Entries follow the map's own iteration order: sorted by key for std::map, unspecified for
    // std::unordered_map. The options apply to the elements and not to the keys.
    for (const auto& [key, element] : value) {
      if (!first) out += ',';
      first = false;
      WriteKey(out, key);
      out += ':';
      WriteValue(out, element, options);
    }
    out += '}';
  } else if constexpr (std::is_same_v<V, PropertyTreePtr>) {
    if (value) JsonParser::WriteTree(*value, out);
    else out += "null";
  } else if constexpr (detail::IsShared<V>::value) {
    using Declared = typename V::element_type;
    if (!value) {
      out += "null";
      return;
    }
    if constexpr (std::is_polymorphic_v<Declared>) {
      // Tests the object itself rather than its declared type, so a derived class that converts
      // itself is found even when the declared base does not have the interface.
      if (auto* custom = dynamic_cast<const ICustomJsonSerialization*>(value.get())) {
        PropertyTreePtr tree = custom->Serialize();
        if (tree) JsonParser::WriteTree(*tree, out);
        else out += "null";
        return;
      }
    }
    const TypeInfo* concrete = nullptr;
    const void* address = value.get();
    if constexpr (std::is_polymorphic_v<Declared>) {
      // For a polymorphic type, typeid gives the run-time type and the cast to void gives the
      // start of the complete object. The two belong together: the record writer gets an untyped
      // address, and a base part may lie elsewhere inside the object.
      concrete = TypeRegistry::Global().Find(std::type_index(typeid(*value)));
      address = dynamic_cast<const void*>(value.get());
    }
    // If the run-time type is not registered, the object is written as its declared type, without
    // the fields the derived class adds. The address must go back to the declared part as well, to
    // match that description.
    if (concrete == nullptr) {
      concrete = &detail::RequireType(typeid(Declared));
      address = value.get();
    }
    // One reason is enough to write the type name: the caller's options, an abstract declared
    // type, or the concrete type's own setting.
    bool withType = options.encodeInstanceType || detail::DeclaredAbstract<Declared>() || concrete->EncodesInstanceType();
    detail::WriteRecord(*concrete, address, out, withType);
  } else {
    // A record held by value has exactly its static type, so no run-time lookup is needed.
    const TypeInfo& type = detail::RequireType(typeid(V));
    detail::WriteRecord(type, &value, out, options.encodeInstanceType || type.EncodesInstanceType());
  }
}

template <typename V>
void ReadLeaf(V& value, std::string_view text, JsonObjectType kind, std::string_view field) {
  if constexpr (std::is_same_v<V, std::string>) {
    value.assign(text);
  } else if constexpr (std::is_same_v<V, bool>) {
    // A text that is neither true nor false is logged and read as false, so one bad value does not
    // stop the rest from loading.
    if (!detail::ParseBool(text, value)) {
      detail::LogConversionFailure(field, text);
      value = false;
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    bool parsed;
    if constexpr (std::is_same_v<V, float>) {
      parsed = detail::ParseFloat(text, value);
    } else {
      // Other real types are parsed as double and converted. The value is assigned before the
      // result is checked, which is harmless because a failure overwrites it with 0 below.
      double number = 0;
      parsed = detail::ParseDouble(text, number);
      value = static_cast<V>(number);
    }
    if (!parsed) {
      detail::LogConversionFailure(field, text);
      value = 0;
    }
  } else if constexpr (detail::kIsCharacter<V>) {
    // char16_t and char32_t are integral types, so this must come before the integer branch for
    // "A" to be read as 65. The limit for char16_t shuts out characters that would need two units.
    char32_t code = 0;
    if (detail::ParseCharacter(text, std::is_same_v<V, char16_t> ? 0xFFFF : 0x10FFFF, code)) {
      value = static_cast<V>(code);
    } else {
      detail::LogConversionFailure(field, text);
      value = 0;
    }
  } else if constexpr (detail::kIsTimeValue<V>) {
    bool parsed = false;
    if constexpr (detail::IsDuration<V>::value) {
      Time::Ticks ticks{};
      parsed = Time::ParseTimeSpan(text, ticks);
      // Converting ticks to a coarser unit truncates: 1.9 seconds read into whole seconds gives 1.
      if (parsed) value = std::chrono::duration_cast<V>(ticks);
    } else {
      ::Engine::Clock::CalendarTime time{};
      parsed = Time::ParseDateTime(text, time);
      if (parsed) {
        // Parsed fields are local time. CalendarTime takes them directly, while a time point goes
        // through ToWallTime and is cut to its own precision.
        if constexpr (std::is_same_v<V, ::Engine::Clock::CalendarTime>) value = time;
        else value = std::chrono::time_point_cast<typename V::duration>(Time::ToWallTime(time));
      }
    }
    if (!parsed) {
      detail::LogConversionFailure(field, text);
      value = V{};
    }
  } else if constexpr (std::is_integral_v<V>) {
    bool parsed = false;
    if constexpr (std::is_signed_v<V>) {
      long long number = 0;
      // The range is checked before narrowing, so "300" for an 8-bit field is logged and read as 0
      // instead of wrapping to 44.
      parsed = detail::ParseSigned(text, number) && number >= static_cast<long long>(std::numeric_limits<V>::min()) &&
               number <= static_cast<long long>(std::numeric_limits<V>::max());
      if (parsed) value = static_cast<V>(number);
    } else {
      unsigned long long number = 0;
      parsed = detail::ParseUnsigned(text, number) && number <= static_cast<unsigned long long>(std::numeric_limits<V>::max());
      if (parsed) value = static_cast<V>(number);
    }
    if (!parsed) {
      detail::LogConversionFailure(field, text);
      value = 0;
    }
  } else if constexpr (std::is_enum_v<V>) {
    std::int64_t number = 0;
    // Unlike the other scalars, an enumeration that cannot be read is logged and then throws, so
    // no default value is put in its place.
    if (!detail::ParseEnum(TypeRegistry::Global().Find<V>(), text, number)) {
      detail::LogConversionFailure(field, text);
      detail::FailAssign(field, text, typeid(V).name());
    }
    value = static_cast<V>(number);
  } else if constexpr (detail::IsOptional<V>::value) {
    if (kind == JsonObjectType::Null || text == PropertyTree::kNullValue) {
      value.reset();
      return;
    }
    // A text that is not null always fills the optional, even if it fails to convert: "abc" for an
    // optional int is logged and leaves 0 in it, not an empty optional.
    typename V::value_type inner{};
    ReadLeaf(inner, text, kind, field);
    value = std::move(inner);
  } else {
    // What remains here can be read only from a sub-tree. A null still makes sense and resets the
    // value; any other single text throws.
    if (kind == JsonObjectType::Null || text == PropertyTree::kNullValue) {
      detail::Reset(value);
      return;
    }
    detail::FailAssign(field, text, typeid(V).name());
  }
}

template <typename V>
void ReadTree(V& value, const PropertyTreePtr& tree, std::string_view field) {
  // An object or list was found where a single value belongs. The whole sub-tree goes into the log
  // as JSON and the value falls back to its default.
  if constexpr (detail::kIsScalar<V>) {
    detail::LogConversionFailure(field, JsonParser::GetJsonFromPropertyTree(*tree));
    value = V{};
  } else if constexpr (detail::IsOptional<V>::value) {
    typename V::value_type inner{};
    ReadTree(inner, tree, field);
    value = std::move(inner);
  } else if constexpr (std::is_base_of_v<ICustomJsonSerialization, V>) {
    // Starts from a fresh object, so nothing from the earlier value remains if Deserialize leaves
    // a member alone.
    value = V{};
    value.Deserialize(*tree);
  } else if constexpr (detail::kIsFixedArray<V>) {
    // Element i is the child keyed i; a missing one is left empty, children past the end are
    // not read.
    detail::Reset(value);
    // Children are looked up by key, so their order in the tree does not matter. With keys 0 and 2
    // and a size of 3, element 1 keeps its default.
    for (std::size_t i = 0; i < detail::FixedSize<V>(); ++i) {
      auto child = tree->FindEntry(std::to_string(i));
      if (!child) continue;
      std::string name = "array[" + std::to_string(i) + "]";
      if (!child->IsTree()) ReadLeaf(value[i], child->Text(), child->Kind(), name);
      else ReadTree(value[i], child->Tree(), name);
    }
  } else if constexpr (detail::IsVector<V>::value) {
    value.clear();
    std::size_t index = 0;
    // Elements are appended by position, not placed by key: children keyed 0 and 5 become elements
    // 0 and 1, and the log names them array[0] and array[1].
    const std::vector<PropertyTree::Entry> children = detail::ChildrenInOrder(*tree);
    value.reserve(children.size());
    for (const PropertyTree::Entry& child : children) {
      std::string name = "array[" + std::to_string(index++) + "]";
      typename V::value_type element{};
      if (!child.IsTree()) ReadLeaf(element, child.Text(), child.Kind(), name);
      else ReadTree(element, child.Tree(), name);
      value.push_back(std::move(element));
    }
  } else if constexpr (detail::IsMap<V>::value) {
    value.clear();
    for (const PropertyTree::Entry& child : detail::ChildrenInOrder(*tree)) {
      const PropertyTree::KeyText keyText = child.Key();
      typename V::key_type key{};
      // Keys pass through the same conversion as values, so a key that is no valid integer is
      // logged and becomes 0.
      ReadLeaf(key, keyText.View(), JsonObjectType::String, "key");
      typename V::mapped_type element{};
      if (!child.IsTree()) ReadLeaf(element, child.Text(), child.Kind(), "value");
      else ReadTree(element, child.Tree(), "value");
      // Different texts can give the same key, such as "1" and "01" for an integer. The message
      // uses the original text because the converted key has been moved from. Entries added before
      // the exception stay in the map.
      if (!value.emplace(std::move(key), std::move(element)).second) {
        throw ArgumentException("An item with the same key has already been added. Key: " + keyText.ToString());
      }
    }
  } else if constexpr (std::is_same_v<V, PropertyTreePtr>) {
    // A property tree is the wanted result here, so it is passed on without conversion.
    value = tree;
  } else if constexpr (detail::IsShared<V>::value) {
    using Declared = typename V::element_type;
    const TypeInfo& declared = detail::RequireType(typeid(Declared));
    // The type named in the tree may replace the declared one, but only with a registered type
    // assignable to it; otherwise the declared type is created.
    const TypeInfo& concrete = detail::InstanceType(declared, *tree);
    std::shared_ptr<void> object = concrete.Create();
    if (!object) throw ArgumentException("Cannot create an instance of the abstract type " + concrete.FullName(), std::string(field));
    detail::ReadRecord(concrete, object.get(), *tree);  // or the object's own conversion
    // The new pointer shares ownership of the complete object but points to its Declared part,
    // which CastTo finds. Assigning only now means that an exception while reading leaves the old
    // pointer in place.
    value = V(object, static_cast<Declared*>(concrete.CastTo(declared, object.get())));
  } else {
    const TypeInfo& type = detail::RequireType(typeid(V));
    // ReadRecord changes only the fields present in the tree, so the reset gives the missing ones
    // their defaults instead of old contents.
    value = V{};
    detail::ReadRecord(type, &value, *tree);
  }
}

}  // namespace Velmora::Serialization::Json
