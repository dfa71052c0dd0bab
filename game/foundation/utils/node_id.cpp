/*
 * Fills an empty identifier with random UUID text on Awake and leaves a preset one alone.
 */
#include "game/foundation/utils/node_id.h"

#include <cstdint>
#include <random>

namespace Utils {

std::string NodeId::NewGuid() {
  // Each thread seeds its own generator once, so calls need no lock.
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uint8_t bytes[16];
  for (int i = 0; i < 16; i += 8) {
    const std::uint64_t word = generator();
    for (int b = 0; b < 8; ++b) bytes[i + b] = static_cast<std::uint8_t>(word >> (8 * b));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give groups of 8-4-4-4-12 digits, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
    text.push_back(kHex[bytes[i] >> 4]);
    text.push_back(kHex[bytes[i] & 0x0F]);
  }
  return text;
}

void NodeId::Awake() {
  if (Id.empty()) Id = NewGuid();
}

}  // namespace Utils
