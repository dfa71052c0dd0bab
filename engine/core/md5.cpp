/*
 * Hashes the text with OpenSSL's EVP interface and spells the digest out in hexadecimal, throwing
 * an Exception if any step fails.
 */
#include "engine/core/md5.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "engine/core/exception.h"

namespace Engine {

std::string Md5Hex(std::string_view text) {
  // The one-shot MD5() call is deprecated in OpenSSL 3; the EVP digest is the supported path.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // The steps must run in this order, and || stops at the first failure, so a null context is
  // never used.
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) {
    throw Exception("MD5 digest is not available");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0x3a becomes "3a".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace Engine
