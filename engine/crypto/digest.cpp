#include "engine/crypto/digest.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/core/exception.h"

namespace Engine {

namespace {
// The EVP interface, since the one-shot MD5 calls are deprecated. A failure here means the library
// itself is broken (no memory, algorithm disabled), which no caller can recover from.
template <std::size_t N>
std::array<std::uint8_t, N> Compute(const EVP_MD* algorithm, const void* data, std::size_t size) {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  std::array<std::uint8_t, N> value{};
  unsigned int length = 0;
  if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), data, size) != 1 ||
      EVP_DigestFinal_ex(context.get(), value.data(), &length) != 1 || length != N) {
    throw Exception("Digest computation failed");
  }
  return value;
}
}  // namespace

Digest::Md5Value Digest::Md5(std::span<const std::uint8_t> bytes) {
  return Compute<16>(EVP_md5(), bytes.data(), bytes.size());
}

Digest::Md5Value Digest::Md5(std::string_view bytes) { return Compute<16>(EVP_md5(), bytes.data(), bytes.size()); }

Digest::Sha256Value Digest::Sha256(std::span<const std::uint8_t> bytes) {
  return Compute<32>(EVP_sha256(), bytes.data(), bytes.size());
}

Digest::Sha256Value Digest::Sha256(std::string_view bytes) {
  return Compute<32>(EVP_sha256(), bytes.data(), bytes.size());
}

std::string Digest::ToHex(std::span<const std::uint8_t> digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (std::uint8_t byte : digest) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

}  // namespace Engine
