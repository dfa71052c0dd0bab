/*
 * Draws a RenderFrame with OpenGL and can save the finished window picture as a PNG. Create builds
 * the programs and stream buffers, State keeps GPU objects from frame to frame, and DrawFrame
 * gives each frame to a short-lived FramePainter. A view is painted as shadow map, opaque meshes,
 * see-through things from far to near, then its own canvases; overlay canvases follow after all
 * views. The steps hand OpenGL state on to one another, such as the bound framebuffer, the current
 * program and the write masks, so their order matters.
 */
#include "engine/render/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/console.h"
#include "engine/render/camera_facing.h"
#include "engine/render/frustum.h"
#include "engine/render/gl/gl_programs.h"
#include "engine/render/gl/gl_textures.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/text/font_atlas.h"
#include "engine/window/window.h"

namespace Engine {

namespace {

// OrderLights cuts the frame's lights to this many, and UseMeshProgram uploads what is left.
constexpr int kMaxLights = 4;
// In texels per side. If the shadowed slice has a radius of 50, the map spans 100 units and one
// texel covers about 0.05.
constexpr int kShadowMapSize = 2048;
// How far behind the shadowed volume casters may stand (a tall building off screen).
constexpr float kShadowCasterReach = 100.0f;
// Stencil writes keep only texels a mask really covers, so sprites mask by their shape.
constexpr float kMaskAlphaCutoff = 0.01f;

constexpr std::string_view kEmissionColor = "_EmissionColor";
constexpr std::string_view kTintColor = "_TintColor";

// Names of the material properties for one painted part. Its index in kCarParts also picks the
// texture unit and the slot in the colour and fade arrays that DrawMesh uploads.
struct CarPart {
  std::string_view texture, color, fade;
};
// The order the paint shader reads its masks from the vertex colour: red, green, blue, alpha.
constexpr CarPart kCarParts[4] = {
    {"_HoodTex", "_HoodColor", "_HoodFade"},
    {"_Body1Tex", "_Body1Color", "_Body1Fade"},
    {"_Body2Tex", "_Body2Color", "_Body2Fade"},
    {"_WheelArchesTex", "_WheelArchesColor", "_WheelArchesFade"},
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The Unlit and Particles tests come first, so a name that starts with "Car" but contains "Unlit"
// is drawn unlit. A name shorter than three letters simply fails the prefix test.
Gl::MeshShading ShadingOf(std::string_view shader) {
  if (Contains(shader, "Unlit") || Contains(shader, "Particles")) return Gl::MeshShading::Unlit;
  if (shader.substr(0, 3) == "Car") return Gl::MeshShading::CarPaint;
  return Gl::MeshShading::Lit;
}

// Decides both the pass and the shadow: a transparent draw is sorted and blended, and
// PaintShadowMap leaves it out. The limit of 0.999 lets an alpha of 1 with a little rounding error
// still count as opaque.
bool IsTransparent(const RenderFrame::Draw& draw) {
  const auto shader = draw.Shader();
  return draw.color.a < 0.999f || Contains(shader, "Transparent") || Contains(shader, "Fade") ||
         Contains(shader, "Particles");
}

bool IsAdditive(std::string_view shader) { return Contains(shader, "Additive"); }

// These numbers go straight into the fogMode uniform, so they have to agree with the shaders. 0
// means no fog, also for a mode outside the enum.
GLint FogModeOf(const SceneRenderSettings& environment) {
  if (!environment.fog) return 0;
  switch (environment.fogMode) {
    case FogMode::Linear: return 1;
    case FogMode::Exponential: return 2;
    case FogMode::ExponentialSquared: return 3;
  }
  return 0;
}

// Works for any program with these uniform fields. glUniform writes to the program in use, so that
// program must be made current first.
template <typename Program>
void SetFog(const Program& program, const SceneRenderSettings& environment, bool on) {
  glUniform1i(program.fogMode, on ? FogModeOf(environment) : 0);
  glUniform3f(program.fogColor, environment.fogColor.r, environment.fogColor.g, environment.fogColor.b);
  glUniform1f(program.fogStart, environment.fogStartDistance);
  glUniform1f(program.fogEnd, environment.fogEndDistance);
  glUniform1f(program.fogDensity, environment.fogDensity);
}

// Two layers of alpha 0.5 leave a target alpha of 0.5 + 0.5 * (1 - 0.5) = 0.75.
void AlphaBlending() {
  glEnable(GL_BLEND);
  // Colour blends by alpha; the target's own alpha builds up as coverage, so a render texture shown
  // later in the interface is as opaque as what was drawn into it.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Adds light without covering anything: a colour of 0.8 at alpha 0.5 adds 0.4, and the target's
// alpha stays as it was.
void AdditiveBlending() {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

// The rectangle is x, y, width, height in pixels. The scissor box follows the viewport because
// glClear ignores the viewport and obeys only the scissor. A width of 0.3 rounds to 0 and is
// raised to 1.
void Viewport(const glm::vec4& rect) {
  const auto x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
  const auto w = static_cast<GLsizei>(std::max(1L, std::lround(rect.z)));
  const auto h = static_cast<GLsizei>(std::max(1L, std::lround(rect.w)));
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
}

// The light's view and projection that cover the part of the view within the shadow distance.
glm::mat4 ShadowMatrix(const RenderFrame::View& view, glm::vec3 lightDirection, float distance) {
  // Takes points from normalised device space back to the world, which is how the slice's corners
  // are found below.
  const glm::mat4 inverse = glm::inverse(view.projection * view.view);
  const float nearDepth = view.nearClip;
  // With near 0.3, far 1000 and a shadow distance of 50 the slice runs from 0.3 to 50. The extra
  // 0.01 keeps it from having no depth when the distance is shorter than the near plane.
  const float farDepth = std::max(nearDepth + 0.01f, std::min(view.farClip, distance));
  // Depths in normalised device space of the two ends of the shadowed slice.
  const auto ndcZ = [&](float depth) {
    const glm::vec4 clip = view.projection * glm::vec4(0.0f, 0.0f, depth, 1.0f);
    return clip.w != 0.0f ? clip.z / clip.w : 0.0f;
  };
  // Perspective depth is not linear, so both ends are run through the projection rather than
  // interpolated.
  const float zs[2] = {ndcZ(nearDepth), ndcZ(farDepth)};
  glm::vec3 corners[8];
  glm::vec3 center(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: bit 0 the x side, bit 1 the y side, bit 2 the end. For i =
    // 5 that is right, bottom, far.
    const glm::vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, zs[i >> 2], 1.0f);
    const glm::vec4 world = inverse * ndc;
    // Undoing a perspective projection leaves a w other than 1, so the division is needed to get
    // the real position.
    corners[i] = glm::vec3(world) / world.w;
    center += corners[i] / 8.0f;
  }
  // A sphere around the corners keeps its size when the camera only turns, so the area covered by
  // the shadow map does not grow and shrink with the view angle.
  float radius = 0.0f;
  for (const auto& corner : corners) radius = std::max(radius, glm::distance(corner, center));
  radius = std::max(radius, 1.0f);
  const glm::vec3 direction = glm::normalize(lightDirection);
  // lookAt cannot use an up vector parallel to the view direction, so a light shining nearly
  // straight down or up takes z instead.
  const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // With a radius of 50 the eye stands 150 behind the centre. The slice then lies between 100 and
  // 200 units away, and the far plane below is 2 * 50 + 100 = 200.
  const glm::vec3 eye = center - direction * (radius + kShadowCasterReach);
  const glm::mat4 lightView = glm::lookAtLH(eye, center, up);
  const glm::mat4 lightProjection =
      glm::orthoLH_NO(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + kShadowCasterReach);
  return lightProjection * lightView;
}

}  // namespace

// The GPU objects that outlive a frame. They are deleted in destructors, so the OpenGL context
// must still be current when State goes.
struct GlRenderBackend::State {
  // A mesh's buffers on the GPU. The weak owner does not keep the mesh alive; it only tells
  // SweepMeshes when the buffers can go.
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = ~std::uint64_t{0};
    GLsizei indexCount = 0;
  };

  // Empty until Create fills it in; FramePainter dereferences it without asking.
  std::unique_ptr<Gl::Programs> programs;
  Gl::Textures textures;
  // Keyed by Mesh::Id. Upload does not compare owners, so it relies on an id not passing to
  // another mesh while the old entry is still here.
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
  GLuint shadowFramebuffer = 0, shadowTexture = 0;
  // Working space for particles and ribbons. Clearing the vectors keeps their memory, so later
  // effects seldom need to allocate.
  std::vector<RenderFrame::Vertex> scratchVertices;
  std::vector<std::uint32_t> scratchIndices;

  ~State();
  void CreateStream();
  bool EnsureShadowMap();
  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  void Stream(const std::vector<RenderFrame::Vertex>& vertices, const std::vector<std::uint32_t>& indices);
  void SweepMeshes();
};

// Textures frees its own objects in its destructor, which runs after this body.
GlRenderBackend::State::~State() {
  for (auto& [id, mesh] : meshes) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  if (streamVao != 0) {
    glDeleteBuffers(1, &streamVbo);
    glDeleteBuffers(1, &streamIbo);
    glDeleteVertexArrays(1, &streamVao);
  }
  if (shadowFramebuffer != 0) glDeleteFramebuffers(1, &shadowFramebuffer);
  if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
}

// Sets the layout once for everything that is streamed: canvases, particles and ribbons share
// RenderFrame::Vertex, which feeds no normal.
void GlRenderBackend::State::CreateStream() {
  glGenVertexArrays(1, &streamVao);
  glGenBuffers(1, &streamVbo);
  glGenBuffers(1, &streamIbo);
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  // The index buffer binding is stored in the vertex array, so Stream gets it back just by binding
  // that. The GL_ARRAY_BUFFER binding is not stored, which is why Stream binds the vertex buffer
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
  constexpr GLsizei stride = sizeof(RenderFrame::Vertex);
  glEnableVertexAttribArray(Gl::kPosition);
  glVertexAttribPointer(Gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(RenderFrame::Vertex, position)));
  glEnableVertexAttribArray(Gl::kColor);
  glVertexAttribPointer(Gl::kColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(RenderFrame::Vertex, color)));
  glEnableVertexAttribArray(Gl::kUv);
  glVertexAttribPointer(Gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderFrame::Vertex, uv)));
  // Unbound so that a later index buffer binding does not end up in this vertex array.
  glBindVertexArray(0);
}

// Replaces the whole content of both buffers and leaves the vertex array bound, ready for the
// caller's glDrawElements. A second call discards what the first one uploaded.
void GlRenderBackend::State::Stream(const std::vector<RenderFrame::Vertex>& vertices,
                                    const std::vector<std::uint32_t>& indices) {
  glBindVertexArray(streamVao);
  // A fresh store each time: the driver need not wait for the last draw from the old one.
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderFrame::Vertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STREAM_DRAW);
}

// Creates the map the first time a view wants shadows and reuses it for later views and frames.
// Creation leaves framebuffer 0 bound, so callers bind the one they need afterwards.
bool GlRenderBackend::State::EnsureShadowMap() {
  if (shadowFramebuffer != 0) return true;
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling then compares a reference depth with the stored one and returns the result instead of
  // the depth itself. The test passes where the reference is not farther from the light.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  // There is no colour attachment, so colour drawing and reading are switched off. The setting
  // belongs to this framebuffer and does not affect the others.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Console::Error("The shadow map could not be made; shadows are off");
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
    shadowFramebuffer = 0;
    shadowTexture = 0;
  }
  return complete;
}

// Brings a mesh's buffers up to date and returns them. An unchanged version costs one lookup; a
// changed one sends the whole mesh again into the same buffers. The reference holds until
// SweepMeshes erases the entry.
GlRenderBackend::State::GpuMesh& GlRenderBackend::State::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto& gpu = meshes[mesh->Id()];
  if (gpu.vao != 0 && gpu.version == mesh->Version()) return gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  gpu.owner = mesh;
  // Interleaved position, normal, uv and colour. A mesh without normals is lit as if every face
  // faced up; without colours it carries none (the paint's part masks are then empty).
  const std::size_t n = mesh->VertexCount();
  // An array shorter than the vertex list counts as absent: with 100 vertices and 99 normals, all
  // 100 get the default normal. This also keeps the loop below inside each array.
  const bool normals = mesh->Normals().size() >= n;
  const bool uvs = mesh->Uvs().size() >= n;
  const bool colors = mesh->Colors().size() >= n;
  std::vector<float> data;
  data.reserve(n * 12);
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 p = mesh->Vertices()[i];
    const glm::vec3 normal = normals ? mesh->Normals()[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = uvs ? mesh->Uvs()[i] : glm::vec2(0.0f);
    const Color c = colors ? mesh->Colors()[i] : Color::Clear();
    data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // Must happen while the mesh's vertex array is bound, as that is where the index buffer is
  // remembered for drawing.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Triangles().size() * sizeof(std::uint32_t)),
               mesh->Triangles().data(), GL_STATIC_DRAW);
  // Twelve floats make 48 bytes a vertex: position at byte 0, normal at 12, uv at 24, colour at
  // 32. The order must match the insert above.
  constexpr GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(Gl::kPosition);
  glVertexAttribPointer(Gl::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(Gl::kNormal);
  glVertexAttribPointer(Gl::kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(Gl::kUv);
  glVertexAttribPointer(Gl::kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(Gl::kColor);
  glVertexAttribPointer(Gl::kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  gpu.version = mesh->Version();
  // Counts indices, not triangles: two triangles give 6.
  gpu.indexCount = static_cast<GLsizei>(mesh->Triangles().size());
  return gpu;
}

// Runs at the start of a frame, so a dropped mesh's buffers last until the next Paint.
void GlRenderBackend::State::SweepMeshes() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.owner.expired()) {
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// One frame's drawing, pass by pass (docs/engine-render.md).
class FramePainter {
 public:
  // Keeps references to the state and the frame, so both must outlive the painter. DrawFrame uses
  // it as a temporary within one call.
  FramePainter(GlRenderBackend::State& state, const RenderFrame& frame, int windowWidth, int windowHeight)
      : state_(state), frame_(frame), programs_(*state.programs), windowWidth_(windowWidth), windowHeight_(windowHeight) {}

  void Paint() {
    // Swept before anything is drawn, while no reference into the caches is held.
    state_.textures.Sweep();
    state_.SweepMeshes();
    // Done before any canvas is drawn. A frame without an atlas keeps the glyphs uploaded earlier.
    if (frame_.glyphAtlas) state_.textures.UpdateGlyphs(frame_.glyphAtlas);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    // The screen starts black with nothing in its depth or stencil: what no camera covers stays so.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Viewport({0, 0, windowWidth_, windowHeight_});
    // glClear obeys these masks, and the previous frame may have ended in DrawCanvas, which leaves
    // depth writes off.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Has to come before the views, which read lights_ and shadowsWanted_.
    OrderLights();
    for (std::size_t i = 0; i < frame_.views.size(); ++i) PaintView(static_cast<int>(i));
    PaintOverlays();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
  }

 private:
  // The light that casts shadows goes first: the mesh shader shadows light 0 only.
  void OrderLights() {
    lights_.assign(frame_.lights.begin(), frame_.lights.end());
    // Lights A, B and C with only B casting become B, A, C; otherwise the frame's order is kept.
    std::stable_partition(lights_.begin(), lights_.end(), [](const auto& light) { return light.shadows; });
    // Cut only after the partition, so a shadow-casting light in fifth place is not the one
    // dropped.
    if (lights_.size() > kMaxLights) lights_.resize(kMaxLights);
    // After the partition the first light casts shadows if any light does.
    shadowsWanted_ = frame_.shadowQuality != ShadowQuality::Disable && !lights_.empty() && lights_.front().shadows;
  }

  // Paints one camera's picture. The index is passed rather than the view because camera canvases
  // name their view by it.
  void PaintView(int index) {
    const auto& view = frame_.views[static_cast<std::size_t>(index)];
    const glm::mat4 viewProjection = view.projection * view.view;
    const Frustum frustum = Frustum::FromViewProjection(viewProjection);
    // The map is made again for each view because its area follows that view's frustum. It comes
    // before the view's framebuffer is bound, since the shadow pass binds its own and changes the
    // viewport.
    shadowOn_ = shadowsWanted_ && PaintShadowMap(view);

    GLuint framebuffer = 0;
    if (view.target) {
      framebuffer = state_.textures.Framebuffer(view.target);
      // Framebuffer 0 is the window, so going on would paint the render texture's picture onto the
      // screen.
      if (framebuffer == 0) return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    Viewport(view.pixelRect);
    Clear(view);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    std::vector<Transparent> transparent;
    // Set once for all opaque meshes; the loop below uses no other program.
    UseMeshProgram(view, viewProjection);
    for (std::size_t i = 0; i < frame_.draws.size(); ++i) {
      const auto& draw = frame_.draws[i];
      // Draws marked shadowsOnly are left to PaintShadowMap.
      if (draw.shadowsOnly || !view.Sees(draw.layer) || !frustum.Intersects(draw.bounds)) continue;
      if (IsTransparent(draw)) {
        // Only the index and the distance to the centre of the bounds are kept. Sorting is by
        // whole object, so large or crossing surfaces are ordered only roughly.
        transparent.push_back({Transparent::Kind::Mesh, i, glm::distance(view.position, draw.bounds.center)});
        continue;
      }
      DrawMesh(draw);
    }
    for (std::size_t i = 0; i < frame_.particles.size(); ++i) {
      const auto& particles = frame_.particles[i];
      if (!view.Sees(particles.layer) || !frustum.Intersects(particles.bounds)) continue;
      transparent.push_back({Transparent::Kind::Particles, i, glm::distance(view.position, particles.bounds.center)});
    }
    for (std::size_t i = 0; i < frame_.ribbons.size(); ++i) {
      const auto& ribbon = frame_.ribbons[i];
      if (!view.Sees(ribbon.layer) || !frustum.Intersects(ribbon.bounds)) continue;
      transparent.push_back({Transparent::Kind::Ribbon, i, glm::distance(view.position, ribbon.bounds.center)});
    }
    for (std::size_t i = 0; i < frame_.canvases.size(); ++i) {
      const auto& canvas = frame_.canvases[i];
      // World canvases are filtered by space and layer only; there is no frustum test for them.
      if (canvas.space != CanvasSpace::World || !view.Sees(canvas.layer)) continue;
      transparent.push_back({Transparent::Kind::Canvas, i, glm::distance(view.position, canvas.center)});
    }
    // Far to near, so nearer see-through things blend over farther ones.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
    // Depth is still tested, so opaque things hide see-through ones, but see-through things no
    // longer block each other.
    glDepthMask(GL_FALSE);
    for (const auto& item : transparent) {
      switch (item.kind) {
        case Transparent::Kind::Mesh:
          // Set again for each mesh, because a particle, ribbon or canvas before it in the list
          // switches to the effect program.
          UseMeshProgram(view, viewProjection);
          IsAdditive(frame_.draws[item.index].Shader()) ? AdditiveBlending() : AlphaBlending();
          DrawMesh(frame_.draws[item.index]);
          break;
        case Transparent::Kind::Particles: DrawParticles(frame_.particles[item.index], view, viewProjection); break;
        case Transparent::Kind::Ribbon: DrawRibbon(frame_.ribbons[item.index], view, viewProjection); break;
        case Transparent::Kind::Canvas:
          // Tested against depth, so a canvas standing in the world disappears behind opaque
          // meshes.
          DrawCanvas(frame_.canvases[item.index], viewProjection, view.view, true);
          break;
      }
    }
    // Depth writes come back on after the blended pass.
    glDepthMask(GL_TRUE);

    // The canvases this camera draws, over its scene, laid out in screen pixels as overlays are.
    bool first = true;
    for (const auto& canvas : frame_.canvases) {
      if (canvas.space != CanvasSpace::Camera || canvas.view != index) continue;
      if (first) {
        glDisable(GL_DEPTH_TEST);
        // ScreenProjection works in window pixels, so a camera that fills only part of the window
        // must give up its own rectangle here. A camera with a target keeps it, and the
        // window-sized layout is scaled into that.
        if (!view.target) Viewport({0, 0, windowWidth_, windowHeight_});
        first = false;
      }
      DrawCanvas(canvas, ScreenProjection(), glm::mat4(1.0f), false);
    }
    glDisable(GL_BLEND);
  }

  // Clears only the view's own rectangle, because Viewport has set the scissor box to it. Cameras
  // that share the window leave each other's parts alone.
  void Clear(const RenderFrame::View& view) {
    GLbitfield clear = 0;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    if (view.clearFlags == CameraClearFlags::SolidColor || view.clearFlags == CameraClearFlags::Skybox) {
      // There is no sky to draw; a sky-cleared camera shows its background colour. A render texture
      // keeps the colour's alpha (a preview over the interface clears to clear), the screen is opaque.
      glClearColor(view.background.r, view.background.g, view.background.b, view.target ? view.background.a : 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    // Depth goes even when the colour is kept, so such a camera draws over what earlier ones
    // painted instead of being hidden by it.
    if (view.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    if (clear != 0) glClear(clear);
  }

  // One unit is one window pixel, with the origin at the bottom left and y up. The wide depth
  // range keeps elements moved or tilted in z from being clipped.
  glm::mat4 ScreenProjection() const {
    return glm::ortho(0.0f, static_cast<float>(windowWidth_), 0.0f, static_cast<float>(windowHeight_), -1e5f, 1e5f);
  }

  // Runs after all views, so overlays cover them. Among themselves they stack in the frame's
  // order, the last on top, as depth testing is off.
  void PaintOverlays() {
    // The last view may have left a render texture bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Viewport({0, 0, windowWidth_, windowHeight_});
    glDisable(GL_DEPTH_TEST);
    for (const auto& canvas : frame_.canvases) {
      if (canvas.space == CanvasSpace::Overlay) DrawCanvas(canvas, ScreenProjection(), glm::mat4(1.0f), false);
    }
  }

  // Draws the scene's depth as the first light sees it. Call it only when shadowsWanted_ is set,
  // which guarantees that there is a first light. On false the view is painted without shadows.
  bool PaintShadowMap(const RenderFrame::View& view) {
    if (!state_.EnsureShadowMap()) return false;
    lightSpace_ = ShadowMatrix(view, lights_.front().direction, frame_.shadowDistance);
    shadowFar_ = frame_.shadowDistance;
    // Casters are tested against the light's volume, not the camera's, since something off screen
    // can still throw its shadow into the picture.
    const Frustum lightFrustum = Frustum::FromViewProjection(lightSpace_);
    glBindFramebuffer(GL_FRAMEBUFFER, state_.shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // The scissor test is on and still holds the previous rectangle, which would cut off both the
    // clear and the casters.
    glScissor(0, 0, kShadowMapSize, kShadowMapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed back a little, so a lit surface does not shadow itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value grows with the slope of the surface towards the light, the second is a
    // constant step. Steep surfaces need more, because their depth changes most within one texel.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(programs_.shadow.id);
    glUniformMatrix4fv(programs_.shadow.lightSpace, 1, GL_FALSE, glm::value_ptr(lightSpace_));
    for (const auto& draw : frame_.draws) {
      if (!draw.castShadows || IsTransparent(draw) || !lightFrustum.Intersects(draw.bounds)) continue;
      auto& gpu = state_.Upload(draw.mesh);
      glUniformMatrix4fv(programs_.shadow.model, 1, GL_FALSE, glm::value_ptr(draw.model));
      // Bound after Upload, which leaves no vertex array bound when it has sent new data.
      glBindVertexArray(gpu.vao);
      glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // Left on, the offset would also shift the meshes of the view's own pass.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
  }

  // Sets what is the same for all meshes of a view; DrawMesh adds what differs per mesh and relies
  // on this having been called.
  void UseMeshProgram(const RenderFrame::View& view, const glm::mat4& viewProjection) {
    const auto& p = programs_.mesh;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view.view));
    const Color ambient = frame_.environment.ambientLight;
    glUniform3f(p.ambient, ambient.r, ambient.g, ambient.b);
    glUniform1i(p.lightCount, static_cast<GLint>(lights_.size()));
    std::vector<glm::vec3> directions, colors;
    for (const auto& light : lights_) {
      directions.push_back(glm::normalize(light.direction));
      // Intensity is folded into the colour: 0.5 at intensity 2 is sent as 1.
      colors.push_back(glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity);
    }
    // front() may not be called on an empty vector; with a light count of 0 the arrays are not
    // sent.
    if (!lights_.empty()) {
      glUniform3fv(p.lightDirection, static_cast<GLsizei>(directions.size()), glm::value_ptr(directions.front()));
      glUniform3fv(p.lightColor, static_cast<GLsizei>(colors.size()), glm::value_ptr(colors.front()));
    }
    SetFog(p, frame_.environment, true);
    glUniform1i(p.shadowOn, shadowOn_ ? 1 : 0);
    if (shadowOn_) {
      glActiveTexture(GL_TEXTURE0 + Gl::kShadowUnit);
      glBindTexture(GL_TEXTURE_2D, state_.shadowTexture);
      // A sampler left on this unit would override the shadow texture's own settings, including
      // the depth comparison, so none is bound.
      glBindSampler(Gl::kShadowUnit, 0);
      glUniformMatrix4fv(p.lightSpace, 1, GL_FALSE, glm::value_ptr(lightSpace_));
      glUniform1f(p.shadowStrength, lights_.front().shadowStrength);
      // Soft edges need both the light's wish and the highest shadow quality; otherwise the edge
      // is hard.
      glUniform1i(p.shadowSoft,
                  lights_.front().softShadows && frame_.shadowQuality == ShadowQuality::All ? 1 : 0);
      // The size of one texel in texture coordinates: 1 / 2048, about 0.00049.
      glUniform1f(p.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
      glUniform1f(p.shadowFar, shadowFar_);
    }
  }

  // Draws with whatever blending and depth state is in force, so opaque and see-through meshes can
  // both use it. UseMeshProgram must have run before.
  void DrawMesh(const RenderFrame::Draw& draw) {
    const auto& p = programs_.mesh;
    const auto shading = ShadingOf(draw.Shader());
    glUniform1i(p.shading, static_cast<GLint>(shading));
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(draw.model));
    // Normals need the inverse transpose to stay at right angles to a surface that is scaled
    // unevenly. A model stretched by 2 along x has its normals scaled by 0.5 along x.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(p.color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
    const glm::vec2 scale = draw.TextureScale(Material::kMainTexture);
    const glm::vec2 offset = draw.TextureOffset(Material::kMainTexture);
    glUniform4f(p.mainTiling, scale.x, scale.y, offset.x, offset.y);
    // A material without a main texture gets white, which leaves its colour unchanged.
    state_.textures.Bind(draw.GetTexture(Material::kMainTexture), Gl::kMainUnit, true);
    // Black is the default, so a material without the property gives off no light of its own.
    const Color emission = draw.GetColor(kEmissionColor, Color::Black());
    glUniform3f(p.emission, emission.r, emission.g, emission.b);
    if (shading == Gl::MeshShading::CarPaint) {
      glm::vec4 colors[4];
      float fades[4];
      // Part i uses unit kPartUnit + i, four units in a row. A missing colour counts as white and
      // a missing fade as 0.
      for (int i = 0; i < 4; ++i) {
        const Color c = draw.GetColor(kCarParts[i].color, Color::White());
        colors[i] = {c.r, c.g, c.b, c.a};
        fades[i] = draw.GetFloat(kCarParts[i].fade, 0.0f);
        state_.textures.Bind(draw.GetTexture(kCarParts[i].texture), Gl::kPartUnit + i, true);
      }
      glUniform4fv(p.partColor, 4, glm::value_ptr(colors[0]));
      glUniform1fv(p.partFade, 4, fades);
    }
    // Replaces the view-wide value from UseMeshProgram. It is written for every mesh, as the one
    // before may have switched shadows off.
    glUniform1i(p.shadowOn, shadowOn_ && draw.receiveShadows ? 1 : 0);
    auto& gpu = state_.Upload(draw.mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }

  // Starts the effect program from known values. Uniforms keep what was last written, so a clip or
  // cutoff left by a canvas batch would otherwise carry over to the next particles.
  void UseEffectProgram(const glm::mat4& viewProjection, const glm::mat4& view, const glm::mat4& worldToCanvas, bool fog) {
    const auto& p = programs_.effect;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(p.view, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(p.worldToCanvas, 1, GL_FALSE, glm::value_ptr(worldToCanvas));
    glUniform1i(p.clipOn, 0);
    glUniform1f(p.alphaCutoff, 0.0f);
    glUniform4f(p.tint, 1, 1, 1, 1);
    SetFog(p, frame_.environment, fog);
  }

  // Draws the scratch vectors as one batch. UseEffectProgram must come first, because it resets
  // the tint that is set here.
  void DrawStreamed(const TextureSource& texture, Color tint, bool repeat) {
    const auto& p = programs_.effect;
    const auto kind = state_.textures.Bind(texture, Gl::kMainUnit, repeat);
    glUniform1i(p.textureKind, static_cast<GLint>(kind));
    glUniform4f(p.tint, tint.r, tint.g, tint.b, tint.a);
    state_.Stream(state_.scratchVertices, state_.scratchIndices);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(state_.scratchIndices.size()), GL_UNSIGNED_INT, nullptr);
  }

  void DrawParticles(const RenderFrame::Particles& particles, const RenderFrame::View& view, const glm::mat4& viewProjection) {
    state_.scratchVertices.clear();
    state_.scratchIndices.clear();
    CameraFacing::AppendBillboards(particles, view.view, state_.scratchVertices, state_.scratchIndices);
    // With nothing to show, no program or blend state is touched.
    if (state_.scratchIndices.empty()) return;
    UseEffectProgram(viewProjection, view.view, glm::mat4(1.0f), true);
    AlphaBlending();
    DrawStreamed(particles.texture, particles.tint, false);
  }

  void DrawRibbon(const RenderFrame::Ribbon& ribbon, const RenderFrame::View& view, const glm::mat4& viewProjection) {
    state_.scratchVertices.clear();
    state_.scratchIndices.clear();
    // Unlike billboards, which take the whole view matrix, a ribbon is built from the camera's
    // position alone.
    CameraFacing::AppendRibbon(ribbon, view.position, state_.scratchVertices, state_.scratchIndices);
    if (state_.scratchIndices.empty()) return;
    UseEffectProgram(viewProjection, view.view, glm::mat4(1.0f), true);
    AlphaBlending();
    // Repeats, so coordinates beyond 1 tile the texture along the ribbon; particles clamp theirs.
    DrawStreamed(ribbon.texture, ribbon.tint, true);
  }

  // Draws a canvas batch by batch in the given order, using the stencil buffer for nested masks.
  // Depth writes are off when it returns, and later code that needs them turns them on again.
  void DrawCanvas(const RenderFrame::CanvasDraw& canvas, const glm::mat4& viewProjection, const glm::mat4& view,
                  bool depthTest) {
    if (canvas.batches.empty()) return;
    const auto& p = programs_.effect;
    UseEffectProgram(viewProjection, view, canvas.worldToCanvas, false);
    AlphaBlending();
    if (depthTest) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    // Each canvas starts with no mask in force.
    glStencilMask(0xFF);
    // Stencil values count how many masks cover a texel, so each canvas must start from 0.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    // The geometry goes up once for the whole canvas; each batch then draws its own range of
    // indices.
    state_.Stream(canvas.vertices, canvas.indices);
    for (const auto& batch : canvas.batches) {
      using Stencil = RenderFrame::UiBatch::Stencil;
      // Nested masks, step by step: a Push at depth 0 raises 0 to 1 under its shape, and content
      // tests for 1. An inner Push at depth 1 raises 1 to 2, and its content tests for 2. The
      // inner Pop, also at depth 1, finds 2 and lowers it to 1.
      switch (batch.stencil) {
        case Stencil::Test:
          glStencilFunc(GL_EQUAL, batch.stencilDepth, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
          glUniform1f(p.alphaCutoff, 0.0f);
          break;
        case Stencil::Push:
          glStencilFunc(GL_EQUAL, batch.stencilDepth, 0xFF);
          // Counts up only where the stencil and depth tests both pass, so an inner mask can never
          // reach outside the outer one.
          glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
          glUniform1f(p.alphaCutoff, kMaskAlphaCutoff);
          break;
        case Stencil::Pop:
          glStencilFunc(GL_EQUAL, batch.stencilDepth + 1, 0xFF);
          glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
          // The same cutoff as in Push, so a Pop with the same shape lowers the very texels that
          // were raised.
          glUniform1f(p.alphaCutoff, kMaskAlphaCutoff);
          break;
      }
      // A mask can be written to the stencil without its own picture showing.
      const GLboolean write = batch.writeColor ? GL_TRUE : GL_FALSE;
      glColorMask(write, write, write, write);
      if (batch.clip) {
        glUniform1i(p.clipOn, 1);
        glUniform4f(p.clip, batch.clip->XMin(), batch.clip->YMin(), batch.clip->XMax(), batch.clip->YMax());
      } else {
        // Switched off explicitly, as the uniform would otherwise keep the previous batch's clip.
        glUniform1i(p.clipOn, 0);
      }
      const auto kind = state_.textures.Bind(batch.texture, Gl::kMainUnit, false);
      glUniform1i(p.textureKind, static_cast<GLint>(kind));
      // With a buffer bound, the last argument is an offset in bytes: firstIndex 6 becomes 24.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstIndex) * sizeof(std::uint32_t)));
    }
    // The last batch may have been an invisible mask; with the colour mask still off, later draws
    // would leave no colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
  }

  // An entry in the sorting list. The kind says which of the frame's lists the index belongs to,
  // so different things can be sorted together without copying them.
  struct Transparent {
    enum class Kind { Mesh, Particles, Ribbon, Canvas };
    Kind kind;
    std::size_t index;
    float distance;
  };

  GlRenderBackend::State& state_;
  const RenderFrame& frame_;
  const Gl::Programs& programs_;
  int windowWidth_;
  int windowHeight_;
  // At most kMaxLights after OrderLights, with the shadow caster, if there is one, at index 0.
  std::vector<RenderFrame::DirectionalLight> lights_;
  // Holds for the whole frame, while shadowOn_ is settled per view once its shadow map has been
  // painted.
  bool shadowsWanted_ = false;
  bool shadowOn_ = false;
  // Belongs to the view being painted and is used only while shadowOn_ is set.
  glm::mat4 lightSpace_{1.0f};
  float shadowFar_ = 0.0f;
};

}  // namespace

// Returns null when the shader programs cannot be built. Needs a current OpenGL context, since
// State creates textures and samplers in its constructor and CreateStream makes the buffers.
std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Window& window) {
  auto programs = Gl::Programs::Build();
  if (!programs) return nullptr;
  auto state = std::make_unique<State>();
  state->programs = std::move(programs);
  state->CreateStream();
  return std::unique_ptr<GlRenderBackend>(new GlRenderBackend(window, std::move(state)));
}

GlRenderBackend::GlRenderBackend(Window& window, std::unique_ptr<State> state)
    : window_(window), state_(std::move(state)) {}

// Defaulted here because State is complete only in this source, and deleting it needs the full
// type.
GlRenderBackend::~GlRenderBackend() = default;

// The window's size is read anew for each frame, so a resize takes effect with the next one.
// Buffers are not swapped here.
void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
  FramePainter(*state_, frame, window_.Width(), window_.Height()).Paint();
  drawn_ = true;
}

// Reads the back buffer, so it belongs after DrawFrame and before the buffers are swapped; after a
// swap the back buffer's content is undefined.
bool GlRenderBackend::CaptureFrame(const std::filesystem::path& path) {
  if (!drawn_) {
    Console::Error("No frame to capture into " + path.string() + ": nothing has been drawn yet");
    return false;
  }
  const int width = window_.Width();
  const int height = window_.Height();
  // Four bytes a pixel: 1280x720 takes 3,686,400. The casts make the product a size_t, so it does
  // not overflow an int.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The screen is opaque; whatever alpha the window's buffer kept is not part of the picture.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // OpenGL rows start at the bottom; PNG rows at the top.
  stbi_flip_vertically_on_write(1);
  // width * 4 is the length of a row in bytes, as the rows were read without padding. A result of
  // 0 means the file could not be written.
  if (stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    Console::Error("Could not write the frame capture " + path.string());
    return false;
  }
  return true;
}

}  // namespace Engine
