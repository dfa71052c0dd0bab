/*
 * Turns image bytes, found through the resources or handed in directly, into RGBA pixels with
 * stb_image. Both ways end in Decode, and a failure is logged and gives null.
 */
#include "engine/ui/texture_image.h"

#include <cstring>

#include <stb/stb_image.h>

#include "engine/core/console.h"
#include "engine/resources/resources.h"

namespace Engine {

std::shared_ptr<const TextureImage> TextureImage::Load(std::string_view path) {
  auto bytes = Resources::LoadBytes(path);
  if (!bytes) {
    Console::Error("TextureImage: no image at \"" + std::string(path) + "\"");
    return nullptr;
  }
  return Decode(std::string(path), *bytes);
}

std::shared_ptr<const TextureImage> TextureImage::Decode(std::string name, const std::vector<std::uint8_t>& bytes) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // stb's length is an int; anything larger is not an image we ship.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Console::Error("TextureImage: \"" + name + "\" is empty or too large");
    return nullptr;
  }
  // Gives the bottom-first rows. The setting belongs to the calling thread and stays on there
  // after this call.
  stbi_set_flip_vertically_on_load_thread(1);
  // The final 4 makes stb expand every image to RGBA; `channels` receives the file's own count and
  // is not used.
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (decoded == nullptr) {
    Console::Error("TextureImage: \"" + name + "\" could not be decoded: " + stbi_failure_reason());
    return nullptr;
  }
  auto image = std::make_shared<TextureImage>();
  image->name = std::move(name);
  image->width = width;
  image->height = height;
  // Widening the first factor keeps the product from overflowing an int.
  image->pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(decoded);
  return image;
}

}  // namespace Engine
