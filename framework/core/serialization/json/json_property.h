#pragma once

#include <string>

#include "framework/core/properties/smart_property.h"
#include "framework/core/serialization/json/json_object_type.h"

namespace Velmora::Serialization::Json {

// A leaf of a parsed tree: a text property that remembers what kind of JSON value it was, so the
// writer gives numbers, booleans and null back unquoted.
class JsonProperty : public TextProperty {
 public:
  explicit JsonProperty(std::string value) : JsonProperty(std::move(value), JsonObjectType::String) {}
  JsonProperty(std::string value, JsonObjectType kind)
      : TextProperty(std::move(value)), objectType_(kind), enquoteValue_(kind == JsonObjectType::String) {}

  JsonObjectType ObjectType() const { return objectType_; }
  void SetObjectType(JsonObjectType kind) { objectType_ = kind; }
  bool EnquoteValue() const { return enquoteValue_; }
  void SetEnquoteValue(bool enquote) { enquoteValue_ = enquote; }

 private:
  JsonObjectType objectType_;
  bool enquoteValue_;
};

}  // namespace Velmora::Serialization::Json
