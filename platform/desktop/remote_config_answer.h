#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

// One answer of the desktop remote configuration, from a file or a web address: a JSON object of
// keys and values. Text values are taken as they are, any other value as its compact JSON text.
using RemoteConfigEntries = std::vector<std::pair<std::string, std::string>>;

// The entries in `text`, or none with `error` saying why the answer is refused (not JSON, not an
// object, nested too deeply).
std::optional<RemoteConfigEntries> ParseRemoteConfigAnswer(std::string_view text, std::string& error);

}  // namespace Platform
