#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/render_backend.h"

namespace Engine {

class Window;

// Draws frames into the window's OpenGL 3.3 context: each view cleared as its camera says, each
// mesh lit by the directional lights (Lambert) and the scene's ambient colour. Needs the window's
// context current on the calling (main) thread.
class GlRenderBackend final : public RenderBackend {
 public:
  // Null (logged) when the shaders do not build on this context.
  static std::unique_ptr<GlRenderBackend> Create(Window& window);
  ~GlRenderBackend() override;

  void DrawFrame(const RenderFrame& frame) override;
  // Reads the back buffer: call after the frame is drawn and before the window presents it.
  bool CaptureFrame(const std::filesystem::path& path) override;
  bool IsHeadless() const override { return false; }

 private:
  struct GpuMesh {
    std::uint32_t vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    int indexCount = 0;
  };
  explicit GlRenderBackend(Window& window) : window_(window) {}
  GpuMesh& Upload(const Mesh& mesh);

  Window& window_;
  std::uint32_t program_ = 0;
  std::unordered_map<std::uint64_t, GpuMesh> meshes_;
  bool drawn_ = false;
};

}  // namespace Engine
