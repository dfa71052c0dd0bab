#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Decoded pixels of an image file, RGBA with 8 bits a channel, rows bottom first (texture order).
struct TextureImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // A PNG (or JPEG) under resources/ by path without extension; null with an error log when it is
  // missing or cannot be decoded.
  static std::shared_ptr<const TextureImage> Load(std::string_view path);
  static std::shared_ptr<const TextureImage> Decode(std::string name, const std::vector<std::uint8_t>& bytes);
};

}  // namespace Engine
