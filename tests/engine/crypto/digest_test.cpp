/*
 * Compares MD5 and SHA-256 digests, written as lowercase hex, with published test vectors. SHA-256
 * is also checked to give the same digest for a byte span as for text.
 */
#include "engine/crypto/digest.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(DigestTest, Md5MatchesTheKnownVectors) {
  struct Case {
    std::string_view input;
    const char* hex;
  };
  // The last input states its length because it begins with a zero byte, where a plain C string
  // would end.
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string_view("\0\xff", 2), "d07d34efac6328007ad67c7e0a985e00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Digest::ToHex(Digest::Md5(c.input)), c.hex) << c.input;
}

TEST(DigestTest, Sha256MatchesTheKnownVectors) {
  EXPECT_EQ(Digest::ToHex(Digest::Sha256(std::string_view(""))),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Digest::ToHex(Digest::Sha256(std::string_view("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Listed byte by byte to leave out the terminator: "abc" as an array would have four bytes and
  // another digest.
  const std::uint8_t bytes[] = {'a', 'b', 'c'};
  EXPECT_EQ(Digest::Sha256(std::span<const std::uint8_t>(bytes)), Digest::Sha256(std::string_view("abc")));
}

}  // namespace
}  // namespace Engine
