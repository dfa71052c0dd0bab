#pragma once

#include <filesystem>
#include <memory>

#include "engine/render/render_backend.h"

namespace Engine {

// The current world's draw step. Each frame's render hook gathers the enabled cameras, renderers
// and lights into a RenderFrame and hands it to the backend: the null one unless a real one is
// installed.
class Renderer {
 public:
  static void SetBackend(std::unique_ptr<RenderBackend> backend);
  static RenderBackend& Backend();
  // The frame as the scene stands now; what the render hook draws.
  static RenderFrame BuildFrame();
  // Builds and draws a frame now (the render hook does this every frame).
  static void RenderNow();
  // The PNG of the last drawn frame. With a window, call it after the frame step and before the
  // window's Present, while the back buffer still holds the frame.
  static bool CaptureFrame(const std::filesystem::path& path);
  static int FramesDrawn();
};

}  // namespace Engine
