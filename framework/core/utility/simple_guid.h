#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Utility {

// Short identifiers: random ones, and ones that count up in base 62 over Chars.
class SimpleGuid {
 public:
  static constexpr std::string_view Chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

  static std::string NewGuid(std::size_t length);
  static std::string FirstGuid(std::size_t length);
  // The next value after `previous`: "0z" -> "10", "zz" -> "000". Throws Engine::Exception when
  // the next value would be longer than a maximum length that `previous` already reaches.
  static std::string NextGuid(std::string_view previous, std::optional<std::size_t> maximumLength = std::nullopt);
  static std::string NextGuidOfLength(std::string_view previous, std::size_t length);
};

}  // namespace Velmora::Utility
