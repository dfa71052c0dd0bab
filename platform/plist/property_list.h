#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

// XML property lists read into plain values: a dictionary becomes a JSON object, an array an array,
// a string a string, a boolean a boolean, an integer an integer (unsigned past the signed range), a
// real a double, a date its ISO 8601 text in UTC, data its base64 text.
class PropertyList {
 public:
  // A shipped file, not a download: larger than this is not a property list we wrote.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;
  // Deeper than this is refused rather than walked: each level is a frame of the reader's stack.
  static constexpr int kMaxDepth = 64;

  // The document's root value; none, with the reason in `error`, when the text is not an XML
  // property list, is larger than kMaxBytes or nests deeper than kMaxDepth.
  static std::optional<nlohmann::json> ReadXml(std::string_view text, std::string& error);
};

}  // namespace Platform
