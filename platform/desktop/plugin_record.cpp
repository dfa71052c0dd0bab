/*
 * Turns a recorded plug-in call into one JSON object, converting each argument and parameter value
 * through the free ToJson, which picks a form by the type the variant holds.
 */
#include "platform/desktop/plugin_record.h"

#include "platform/native/native_listener.h"
#include "platform/native/native_object.h"

namespace Platform {

nlohmann::json ToJson(const NativeValue& value) {
  return std::visit(
      [](const auto& held) -> nlohmann::json {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, NativeObjectPtr>) {
          // An empty object pointer becomes null, just as an unset value does.
          return held ? nlohmann::json(held->ClassName()) : nlohmann::json(nullptr);
        } else if constexpr (std::is_same_v<T, NativeListenerPtr>) {
          return held ? nlohmann::json(held->InterfaceName()) : nlohmann::json(nullptr);
        } else {
          return held;
        }
      },
      value);
}

// The arguments array is present even when empty, while the parameters key appears only when there
// are some, each with its kind beside the value.
nlohmann::json PluginRecord::ToJson() const {
  nlohmann::json line = {{"call", call}, {"arguments", nlohmann::json::array()}};
  for (const auto& argument : arguments) line["arguments"].push_back(Platform::ToJson(argument));
  if (!parameters.empty()) {
    auto& list = line["parameters"] = nlohmann::json::array();
    for (const auto& [name, value] : parameters) {
      list.push_back({{"name", name}, {"type", KindName(value)}, {"value", Platform::ToJson(value)}});
    }
  }
  return line;
}

}  // namespace Platform
