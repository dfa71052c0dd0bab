#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/i_custom_json_serialization.h"
#include "framework/core/serialization/json/json_field_marks.h"
#include "framework/core/serialization/json/json_field_utility.h"
#include "framework/core/serialization/json/json_parser.h"
#include "framework/core/serialization/json/json_value.h"

namespace Velmora::Serialization::Json {

// The framework's JSON entry points. Values are written and read by their C++ type; records by
// the fields they registered with the type registry.
class Json {
 public:
  template <typename T>
  static std::string SerializeToString(const T& value, bool prettyPrint = false) {
    std::string out;
    WriteValue(out, value);
    return prettyPrint ? JsonFieldUtility::PrettyPrintJson(out) : out;
  }

  template <typename T>
  static PropertyTreePtr SerializeToPropertyTree(const T& value) {
    return GetPropertyTreeFromJson(SerializeToString(value));
  }

  static constexpr std::string_view kNotAnObject = "Can't deserialize as object";

  // Throws InvalidJsonFormatException for malformed text; a field that does not convert is logged
  // and gets its type's zero value. A text that holds no JSON object or array (empty, white space,
  // a bare value) is logged as "Can't deserialize as object" and gives none.
  template <typename T>
  static std::optional<T> DeserializeFromString(std::string_view text) {
    if (!HoldsObject(text)) {
      Log::Error(kNotAnObject);
      return std::nullopt;
    }
    return DeserializeFromPropertyTree<T>(GetPropertyTreeFromJson(text));
  }
  // The same for a type known by its registration: a new object of exactly that type, or null.
  static std::shared_ptr<void> DeserializeFromString(const TypeInfo& type, std::string_view text);
  static std::shared_ptr<void> DeserializeFromPropertyTree(const TypeInfo& type, const PropertyTreePtr& tree);

  template <typename T>
  static std::optional<T> DeserializeFromPropertyTree(const PropertyTreePtr& tree) {
    if (!tree) {
      Exceptions::Throw(ArgumentException("Property tree cannot be null", "tree"));
      return std::nullopt;
    }
    T value{};
    ReadTree(value, tree, "");
    return value;
  }

  static PropertyTreePtr GetPropertyTreeFromJson(std::string_view text) { return JsonParser::ParseJsonToPropertyTree(text); }
  static std::string GetJsonFromPropertyTree(const PropertyTree& tree, bool prettyPrint = false) {
    std::string out = JsonParser::GetJsonFromPropertyTree(tree);
    return prettyPrint ? JsonFieldUtility::PrettyPrintJson(out) : out;
  }

  static std::string Enquote(std::string_view text) { return JsonParser::Enquote(text); }
  static std::string Escape(std::string_view text) { return JsonParser::Escape(text); }

  // Whether the first character that is no white space opens an object or an array.
  static bool HoldsObject(std::string_view text);
};

}  // namespace Velmora::Serialization::Json
