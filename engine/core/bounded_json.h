#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

// JSON that comes from outside (settings files, saved state, server answers) is read only through
// here. nlohmann-json parses without recursion, but copying, comparing and writing a value recurse
// once per level, so a hostile document nested a hundred thousand levels deep would overflow the
// stack long after it was accepted. The limit matches the framework's own reader.
inline constexpr std::size_t kMaxJsonDepth = 512;

// How deeply arrays and objects nest in `text`, counting stops once past `stopAfter`. Brackets
// inside strings do not count; the text need not be valid JSON.
std::size_t JsonNestingDepth(std::string_view text, std::size_t stopAfter = kMaxJsonDepth);

// The parsed value, or none with `error` saying why: not JSON (with the parser's words), or nested
// deeper than `maxDepth`.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& error,
                                               std::size_t maxDepth = kMaxJsonDepth);

}  // namespace Engine
