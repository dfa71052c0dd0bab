#pragma once

// Engine-internal: the OpenGL backend's shader programs. Only the backend's sources include this.

#include <epoxy/gl.h>

#include <memory>

namespace Engine::Gl {

// Vertex attribute slots shared by every program.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3 };

// Texture units: the main texture, the shadow map, then the car paint's four part textures.
enum Unit : GLint { kMainUnit = 0, kShadowUnit = 1, kPartUnit = 2 };

// How a mesh's colour is worked out.
enum class MeshShading : GLint { Lit = 0, Unlit = 1, CarPaint = 2 };

// What a texture's channels hold: colour, or coverage in red only (glyphs).
enum class TextureKind : GLint { Color = 0, Coverage = 1 };

// Meshes: main texture with tiling, "_Color", emission, the sun (Lambert) and ambient light, shadows
// from the first shadowing light, fog; the car paint blends four part colours and textures by the
// mesh's vertex colours.
struct MeshProgram {
  GLuint id = 0;
  GLint model = -1, viewProjection = -1, view = -1, normalMatrix = -1, lightSpace = -1;
  GLint shading = -1, color = -1, mainTexture = -1, mainTiling = -1, emission = -1;
  GLint ambient = -1, lightCount = -1, lightDirection = -1, lightColor = -1;
  GLint fogMode = -1, fogColor = -1, fogStart = -1, fogEnd = -1, fogDensity = -1;
  GLint shadowMap = -1, shadowOn = -1, shadowStrength = -1, shadowSoft = -1, shadowTexel = -1, shadowFar = -1;
  GLint partColor = -1, partFade = -1, partTexture = -1;
};

// Coloured, textured triangles already in world space: particles, trails, lines, texts and canvases.
// Clip rectangles are tested in the canvas's own space; stencil writes drop nearly clear texels so
// that a mask follows its sprite's shape.
struct EffectProgram {
  GLuint id = 0;
  GLint viewProjection = -1, view = -1, worldToCanvas = -1;
  GLint texture = -1, textureKind = -1, tint = -1, clip = -1, clipOn = -1, alphaCutoff = -1;
  GLint fogMode = -1, fogColor = -1, fogStart = -1, fogEnd = -1, fogDensity = -1;
};

// Depth only, from the light.
struct ShadowProgram {
  GLuint id = 0;
  GLint model = -1, lightSpace = -1;
};

struct Programs {
  MeshProgram mesh;
  EffectProgram effect;
  ShadowProgram shadow;

  // Null (logged) when a program does not build.
  static std::unique_ptr<Programs> Build();
  ~Programs();
};

}  // namespace Engine::Gl
