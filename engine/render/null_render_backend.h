#pragma once

#include "engine/render/render_backend.h"

namespace Engine {

// The headless backend: it keeps the last frame it was given (tests read what would have been
// drawn) and draws nothing.
class NullRenderBackend final : public RenderBackend {
 public:
  void DrawFrame(const RenderFrame& frame) override { last_ = frame; }
  bool CaptureFrame(const std::filesystem::path& path) override;
  bool IsHeadless() const override { return true; }

  const RenderFrame& LastFrame() const { return last_; }

 private:
  RenderFrame last_;
};

}  // namespace Engine
