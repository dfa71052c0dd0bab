#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/render/bounds.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture_source.h"

namespace Engine {

class FontAtlas;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Where a canvas's triangles are placed: over the whole screen after every camera, in one camera's
// view after its scene, or among the scene's transparent objects.
enum class CanvasSpace { Overlay, Camera, World };

// One frame as the backend draws it: plain values gathered from the scene, so a backend never walks
// scene objects. Materials and property blocks are shared, not copied: a frame is drawn at once.
struct RenderFrame {
  struct View {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec4 pixelRect{0.0f};  // x, y, width, height
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    std::shared_ptr<RenderTexture> target;
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    std::uint32_t cullingMask = ~0u;  // bit n: objects on layer n are drawn
    bool orthographic = false;

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
  };

  // A mesh with its material. Property reads follow the renderer's rule: the block's value, else the
  // material's, else the kind's neutral value.
  struct Draw {
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 model{1.0f};
    Color color = Color::White();  // "_Color" as resolved
    std::shared_ptr<const Material> material;
    std::shared_ptr<const MaterialPropertyBlock> block;
    Bounds bounds;  // world space
    int layer = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    bool shadowsOnly = false;

    std::string_view Shader() const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    bool HasColor(std::string_view name) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    std::shared_ptr<const Texture> GetTexture(std::string_view name) const;
    glm::vec2 TextureOffset(std::string_view name) const;
    glm::vec2 TextureScale(std::string_view name) const;
  };

  struct DirectionalLight {
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the way the light travels
    Color color = Color::White();
    float intensity = 1.0f;
    bool shadows = false;
    bool softShadows = false;
    float shadowStrength = 1.0f;
  };

  // Camera-facing squares of one particle system, in world space.
  struct Particles {
    struct Billboard {
      glm::vec3 position{0.0f};
      float size = 1.0f;
      float rotation = 0.0f;  // degrees about the view axis
      Color color = Color::White();
      Rect uv{0, 0, 1, 1};  // the texture-sheet frame
    };
    std::vector<Billboard> billboards;
    TextureSource texture;
    Color tint = Color::White();
    int layer = 0;
    Bounds bounds;
  };

  // A trail's or a line's points, widened towards each view by the backend.
  struct Ribbon {
    std::vector<glm::vec3> points;  // world space
    std::vector<float> widths;
    std::vector<Color> colors;
    bool loop = false;
    TextureSource texture;
    Color tint = Color::White();
    int layer = 0;
    Bounds bounds;
  };

  // A coloured, textured corner in world space: interface, billboard and ribbon triangles.
  struct Vertex {
    glm::vec3 position{0.0f};
    Color color = Color::White();
    glm::vec2 uv{0.0f};
  };
  // Interface triangles of one canvas (or one world text), already in world space and in draw
  // order, cut into batches that share their state.
  struct UiBatch {
    // Test: drawn where the stencil holds `stencilDepth`. Push: a mask's graphic raises the stencil
    // from stencilDepth to stencilDepth + 1 where it covers. Pop: the same graphic lowers it again.
    enum class Stencil : std::uint8_t { Test, Push, Pop };
    Stencil stencil = Stencil::Test;
    int stencilDepth = 0;
    bool writeColor = true;
    TextureSource texture;
    std::optional<Rect> clip;  // in the canvas's own space
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
  };
  struct CanvasDraw {
    CanvasSpace space = CanvasSpace::Overlay;
    int view = -1;  // Camera space: the index of the view that draws it
    int sortingLayer = 0;
    int sortingOrder = 0;
    int layer = 0;
    glm::mat4 worldToCanvas{1.0f};  // for the clip rectangles
    glm::vec3 center{0.0f};         // world space, for sorting among transparent objects
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
  };

  std::vector<View> views;  // in camera depth order
  std::vector<Draw> draws;
  std::vector<DirectionalLight> lights;
  std::vector<Particles> particles;
  std::vector<Ribbon> ribbons;
  // Overlays by sorting layer and order (lowest first); camera canvases by view, then the same.
  std::vector<CanvasDraw> canvases;
  SceneRenderSettings environment;
  ShadowQuality shadowQuality = ShadowQuality::All;
  float shadowDistance = 40.0f;
  std::shared_ptr<const FontAtlas> glyphAtlas;
};

}  // namespace Engine
