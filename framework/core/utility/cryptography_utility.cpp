/*
 * Hashes text or raw bytes with the engine's MD5 and returns the digest as hexadecimal text,
 * keeping no state.
 */
#include "framework/core/utility/cryptography_utility.h"

#include "engine/crypto/digest.h"

namespace Velmora::Utility {

std::string CryptographyUtility::MD5(std::string_view text) {
  return ::Engine::Digest::ToHex(::Engine::Digest::Md5(text));
}

std::string CryptographyUtility::MD5(std::span<const std::uint8_t> bytes) {
  return ::Engine::Digest::ToHex(::Engine::Digest::Md5(bytes));
}

}  // namespace Velmora::Utility
