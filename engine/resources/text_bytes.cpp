/*
 * Copies file bytes into a string, leaving out a leading EF BB BF; input holding just those three
 * bytes gives an empty string.
 */
#include "engine/resources/text_bytes.h"

namespace Engine {

std::string TextFromBytes(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
  std::size_t skip = 0;
  if (bytes.size() >= 3 && bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1] &&
      bytes[2] == kByteOrderMark[2]) {
    skip = 3;
  }
  return std::string(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip);
}

}  // namespace Engine
