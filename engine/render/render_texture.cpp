/*
 * Stores a CPU picture only when its byte count matches the texture's size, and counts each stored
 * write.
 */
#include "engine/render/render_texture.h"

namespace Engine {

bool RenderTexture::WritePixels(std::span<const std::uint8_t> rgba) {
  const std::size_t expected = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()) * 4;
  if (rgba.size() != expected) return false;
  written_.assign(rgba.begin(), rgba.end());
  ++writtenVersion_;
  return true;
}

}  // namespace Engine
