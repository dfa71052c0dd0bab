#include "engine/render/gl_render_backend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>
#include <stb/stb_image_write.h>

#include "engine/core/console.h"
#include "engine/window/window.h"

namespace Engine {

namespace {

constexpr int kMaxLights = 4;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(transpose(inverse(uModel))) * aNormal;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    // Faces lit from either side: imported meshes do not agree on winding.
    light += uLightColor[i] * abs(dot(n, -uLightDirection[i]));
  }
  fragColor = vec4(uColor.rgb * light, uColor.a);
}
)";

std::uint32_t Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Console::Error(std::string("Shader did not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(Window& window) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vs == 0 || fs == 0) return nullptr;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Console::Error("Shader program did not link");
    glDeleteProgram(program);
    return nullptr;
  }
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(window));
  backend->program_ = program;
  return backend;
}

GlRenderBackend::~GlRenderBackend() {
  for (auto& [id, mesh] : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  if (program_ != 0) glDeleteProgram(program_);
}

GlRenderBackend::GpuMesh& GlRenderBackend::Upload(const Mesh& mesh) {
  auto& gpu = meshes_[mesh.Id()];
  if (gpu.vao != 0 && gpu.version == mesh.Version()) return gpu;
  if (gpu.vao == 0) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
  }
  // Interleaved position and normal; a mesh without normals is drawn as if every face faced up.
  std::vector<float> data;
  data.reserve(mesh.VertexCount() * 6);
  for (std::size_t i = 0; i < mesh.VertexCount(); ++i) {
    const glm::vec3 p = mesh.Vertices()[i];
    const glm::vec3 n = i < mesh.Normals().size() ? mesh.Normals()[i] : glm::vec3(0, 1, 0);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Triangles().size() * sizeof(std::uint32_t)),
               mesh.Triangles().data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  gpu.version = mesh.Version();
  gpu.indexCount = static_cast<int>(mesh.Triangles().size());
  return gpu;
}

void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  const Color ambient = frame.environment.ambientLight;
  glUniform3f(glGetUniformLocation(program_, "uAmbient"), ambient.r, ambient.g, ambient.b);
  const int lightCount = std::min(kMaxLights, static_cast<int>(frame.lights.size()));
  glUniform1i(glGetUniformLocation(program_, "uLightCount"), lightCount);
  for (int i = 0; i < lightCount; ++i) {
    const auto& light = frame.lights[static_cast<std::size_t>(i)];
    const glm::vec3 color = glm::vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
    const std::string index = "[" + std::to_string(i) + "]";
    glUniform3fv(glGetUniformLocation(program_, ("uLightDirection" + index).c_str()), 1, glm::value_ptr(light.direction));
    glUniform3fv(glGetUniformLocation(program_, ("uLightColor" + index).c_str()), 1, glm::value_ptr(color));
  }
  const GLint model = glGetUniformLocation(program_, "uModel");
  const GLint viewProjection = glGetUniformLocation(program_, "uViewProjection");
  const GLint colorLocation = glGetUniformLocation(program_, "uColor");

  if (frame.views.empty()) {
    // Nothing looks at the scene: show black, as a screen with no camera does.
    glViewport(0, 0, window_.Width(), window_.Height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const auto& view : frame.views) {
    if (view.target) continue;  // render textures are not drawn by this backend yet
    glViewport(static_cast<GLint>(view.pixelRect.x), static_cast<GLint>(view.pixelRect.y),
               static_cast<GLsizei>(view.pixelRect.z), static_cast<GLsizei>(view.pixelRect.w));
    glEnable(GL_SCISSOR_TEST);
    glScissor(static_cast<GLint>(view.pixelRect.x), static_cast<GLint>(view.pixelRect.y),
              static_cast<GLsizei>(view.pixelRect.z), static_cast<GLsizei>(view.pixelRect.w));
    GLbitfield clear = 0;
    if (view.clearFlags == CameraClearFlags::SolidColor || view.clearFlags == CameraClearFlags::Skybox) {
      glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    if (view.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    if (clear != 0) glClear(clear);
    glDisable(GL_SCISSOR_TEST);
    const glm::mat4 vp = view.projection * view.view;
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
    for (const auto& draw : frame.draws) {
      auto& gpu = Upload(*draw.mesh);
      glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(draw.model));
      glUniform4f(colorLocation, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
      glBindVertexArray(gpu.vao);
      glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    }
  }
  glBindVertexArray(0);
  drawn_ = true;
}

bool GlRenderBackend::CaptureFrame(const std::filesystem::path& path) {
  if (!drawn_) {
    Console::Error("No frame to capture into " + path.string() + ": nothing has been drawn yet");
    return false;
  }
  const int width = window_.Width();
  const int height = window_.Height();
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // OpenGL rows start at the bottom; PNG rows at the top.
  stbi_flip_vertically_on_write(1);
  if (stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
    Console::Error("Could not write the frame capture " + path.string());
    return false;
  }
  return true;
}

}  // namespace Engine
