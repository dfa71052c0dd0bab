#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tallwick::Zestplay {

// The SDK's local parameter resource: an XML property list shipped with the game, read in the text
// form of its values.
class LocalParameters {
 public:
  static constexpr const char* kResource = "Android/AndroidConfiguration";
  static constexpr std::string_view kCannotReadMessage = "QKSDK :: LoadConfiguration :: the local parameters cannot be read: ";
  static constexpr std::string_view kNotDictionaryMessage =
      "QKSDK :: LoadConfiguration :: the local parameters are not a dictionary; every local parameter reads as empty";

  // The root dictionary's values in text form; none (logged) when the resource is missing, is not
  // a property list or holds something else than a dictionary.
  static std::optional<std::map<std::string, std::string, std::less<>>> Load();
  // Texts as they are, booleans "True"/"False", numbers in invariant form, anything nested as JSON.
  static std::string TextForm(const nlohmann::json& value);
};

}  // namespace Tallwick::Zestplay
