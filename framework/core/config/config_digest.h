#pragma once

#include <optional>
#include <string_view>

namespace Velmora {

// The MD5 of the shipped configuration text, computed by the build from resources/Core/config.json;
// empty in builds made without it.
std::optional<std::string_view> BuiltInConfigDigest();

}  // namespace Velmora
