#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// One frame as the backend draws it: plain values gathered from the scene, so a backend never
// walks scene objects.
struct RenderFrame {
  struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 pixelRect{0.0f};  // x, y, width, height
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    std::shared_ptr<RenderTexture> target;
  };
  struct Draw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};
    Color color = Color::White();
  };
  struct DirectionalLight {
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
  };
  std::vector<View> views;  // in camera depth order
  std::vector<Draw> draws;
  std::vector<DirectionalLight> lights;
  SceneRenderSettings environment;
};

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
