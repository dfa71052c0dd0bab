#pragma once

#include <memory>

#include "engine/render/render_backend.h"

namespace Engine {

class Window;

// Draws frames into the window's OpenGL 3.3 context (docs/engine-render.md gives the order): each
// camera's view into the screen or its render texture, with its meshes lit by the sun and the
// ambient colour, shadows where the quality level has them, fog, particles, trails, lines and the
// canvases it draws; then the overlay canvases over the whole window. Needs the window's context
// current on the calling (main) thread.
class GlRenderBackend final : public RenderBackend {
 public:
  // Null (logged) when the shaders do not build on this context.
  static std::unique_ptr<GlRenderBackend> Create(Window& window);
  ~GlRenderBackend() override;

  void DrawFrame(const RenderFrame& frame) override;
  // Reads the back buffer: call after the frame is drawn and before the window presents it.
  bool CaptureFrame(const std::filesystem::path& path) override;
  bool IsHeadless() const override { return false; }

  // What the backend keeps on the GPU; defined with the backend's source.
  struct State;

 private:
  GlRenderBackend(Window& window, std::unique_ptr<State> state);

  Window& window_;
  std::unique_ptr<State> state_;
  bool drawn_ = false;
};

}  // namespace Engine
