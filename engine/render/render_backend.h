#pragma once

#include <filesystem>

#include "engine/render/render_frame.h"

namespace Engine {

// Where frames go: nowhere (headless) or a window.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void DrawFrame(const RenderFrame& frame) = 0;
  // Writes the last drawn frame as a PNG; false (logged) when there are no pixels to write.
  virtual bool CaptureFrame(const std::filesystem::path& path) = 0;
  virtual bool IsHeadless() const = 0;
};

}  // namespace Engine
