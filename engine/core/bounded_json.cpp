/*
 * Parses JSON text after one pass over its characters has measured the nesting, so text beyond the
 * limit does not reach the parser. Both kinds of refusal fill `error` and return none; a success
 * leaves `error` untouched.
 */
#include "engine/core/bounded_json.h"

namespace Engine {

std::size_t JsonNestingDepth(std::string_view text, std::size_t stopAfter) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // With stopAfter 2, "[[[[" returns 3 at the third bracket, which is enough to show that
          // the limit is passed.
          if (deepest > stopAfter) return deepest;
        }
        break;
      case ']':
      case '}':
        // A stray closing bracket must not wrap the unsigned depth round to a huge value.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string& error, std::size_t maxDepth) {
  // For any text the parser accepts, strings are exactly what the scan skips, so its count is the
  // document's real depth.
  if (JsonNestingDepth(text, maxDepth) > maxDepth) {
    error = "nested deeper than " + std::to_string(maxDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& failure) {
    error = std::string("not valid JSON (") + failure.what() + ")";
    return std::nullopt;
  }
}

}  // namespace Engine
