#pragma once

#include <string>

#include "engine/render/texture.h"

namespace Engine {

enum class RenderTextureFormat { ARGB32, ARGBHalf, Depth, RGB565 };

// A texture a camera draws into instead of the screen. Sizes below 1 are taken as 1.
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

 private:
  int depthBits_;
  RenderTextureFormat format_;
  int antiAliasing_ = 1;
};

}  // namespace Engine
