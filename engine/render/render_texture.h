#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth, RGB565 };

// A texture a camera draws into instead of the screen. Sizes below 1 are taken as 1.
//
// Pictures can also come from the CPU (a video's frames): WritePixels keeps them here, and the
// backend copies them into the texture before the next frame is drawn, replacing what a camera drew
// there. They stay readable here, so headless runs show the same pictures as a window.
class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32)
      : Texture("RenderTexture", width < 1 ? 1 : width, height < 1 ? 1 : height),
        depthBits_(depthBits),
        format_(format) {}

  int DepthBits() const { return depthBits_; }
  RenderTextureFormat Format() const { return format_; }
  int AntiAliasing() const { return antiAliasing_; }
  void SetAntiAliasing(int samples) { antiAliasing_ = samples < 1 ? 1 : samples; }
  void SetSize(int width, int height) { Resize(width < 1 ? 1 : width, height < 1 ? 1 : height); }

  // RGBA, 8 bits a channel, rows bottom first, exactly Width() x Height() pixels; anything else is
  // refused (false) and changes nothing.
  bool WritePixels(std::span<const std::uint8_t> rgba);
  const std::vector<std::uint8_t>& WrittenPixels() const { return written_; }
  // Moves with every write, so the backend knows when to copy again.
  std::uint64_t WrittenVersion() const { return writtenVersion_; }

 private:
  int depthBits_;
  RenderTextureFormat format_;
  int antiAliasing_ = 1;
  std::vector<std::uint8_t> written_;
  std::uint64_t writtenVersion_ = 0;
};

}  // namespace Engine
