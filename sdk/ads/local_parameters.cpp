/*
 * Turns the property-list resource into a flat map from key to text, so a reader gets one string
 * per key whatever type the value had. Load either fails as a whole with a logged error or returns
 * the entire root dictionary, passing each value through TextForm; an empty dictionary gives an
 * empty map, not a failure.
 */
#include "sdk/ads/local_parameters.h"

#include "engine/resources/resources.h"
#include "framework/core/log/log.h"
#include "platform/plist/property_list.h"
#include "sdk/ads/utils/invariant_number.h"

namespace Tallwick::Zestplay {

std::optional<std::map<std::string, std::string, std::less<>>> LocalParameters::Load() {
  auto text = ::Engine::Resources::LoadText(kResource);
  if (!text) {
    ::Velmora::Log::Error(std::string(kCannotReadMessage) + "the resource " + kResource + " is missing");
    return std::nullopt;
  }
  std::string error;
  auto root = ::Platform::PropertyList::ReadXml(*text, error);
  if (!root) {
    ::Velmora::Log::Error(std::string(kCannotReadMessage) + error);
    return std::nullopt;
  }
  if (!root->is_object()) {
    ::Velmora::Log::Error(kNotDictionaryMessage);
    return std::nullopt;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : root->items()) values.emplace(key, TextForm(value));
  return values;
}

std::string LocalParameters::TextForm(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  // is_number_integer() is true for unsigned values too, so this test must come first: read as
  // signed, 18446744073709551615 would come out as -1.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number_float()) return Utils::FormatReal(value.get<double>());
  // dump() would turn a null into the text "null".
  if (value.is_null()) return {};
  return value.dump();
}

}  // namespace Tallwick::Zestplay
