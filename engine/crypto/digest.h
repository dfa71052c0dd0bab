#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// Message digests of byte strings. MD5 is here for the digests the framework compares (shipped
// configuration, file names), not for anything that must resist an attacker; use SHA-256 for that.
class Digest {
 public:
  using Md5Value = std::array<std::uint8_t, 16>;
  using Sha256Value = std::array<std::uint8_t, 32>;

  static Md5Value Md5(std::span<const std::uint8_t> bytes);
  static Md5Value Md5(std::string_view bytes);
  static Sha256Value Sha256(std::span<const std::uint8_t> bytes);
  static Sha256Value Sha256(std::string_view bytes);

  // Two lower-case hexadecimal digits per byte.
  static std::string ToHex(std::span<const std::uint8_t> digest);
};

}  // namespace Engine
