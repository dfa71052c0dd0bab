/*
 * Builds objects whose type is known only by its registration. Text is checked, parsed to a tree,
 * and the tree then fills a newly created object.
 */
#include "framework/core/serialization/json/json.h"

namespace Velmora::Serialization::Json {

bool Json::HoldsObject(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r\f\v");
  return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

std::shared_ptr<void> Json::DeserializeFromString(const TypeInfo& type, std::string_view text) {
  if (!HoldsObject(text)) {
    Log::Error(kNotAnObject);
    return nullptr;
  }
  return DeserializeFromPropertyTree(type, GetPropertyTreeFromJson(text));
}

std::shared_ptr<void> Json::DeserializeFromPropertyTree(const TypeInfo& type, const PropertyTreePtr& tree) {
  if (!tree) {
    Exceptions::Throw(ArgumentException("Property tree cannot be null", "tree"));
    return nullptr;
  }
  // The tree may select the type to create, so creation and reading below both use this one and
  // not the asked type.
  const TypeInfo& concrete = detail::InstanceType(type, *tree);
  // Empty for an abstract type, which is reported below before any field is read.
  std::shared_ptr<void> object = concrete.Create();
  if (!object) {
    Exceptions::Throw(ArgumentException("Type cannot be null when deserializing object", "type"));
    return nullptr;
  }
  detail::ReadRecord(concrete, object.get(), *tree);
  // Seen as the asked type, which a type named in the tree derives from.
  return std::shared_ptr<void>(object, concrete.CastTo(type, object.get()));
}

}  // namespace Velmora::Serialization::Json
