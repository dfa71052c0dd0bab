/*
 * Holds the GLSL sources of the mesh, effect and shadow programs and builds them. Each build
 * compiles and links a program, then looks up its uniform locations and stores them in the
 * program's struct. The mesh and effect fragment sources are joined from a head, the shared fog
 * function and a body: the head must come first because it carries the version line, and the fog
 * function must precede the body that calls it. Texture units are assigned once, at build time.
 * Building needs a current OpenGL context, and a failure is logged and passed up as a zero id,
 * then false, then null.
 */
#include "engine/render/gl/gl_programs.h"

#include <string>

#include "engine/core/console.h"

namespace Engine::Gl {

namespace {

// Fog by the distance in front of the camera, as the scene's settings give it.
constexpr const char* kFogFunction = R"(
uniform int uFogMode;  // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform float uFogDensity;
vec3 ApplyFog(vec3 color, float depth) {
  if (uFogMode == 0) return color;
  float keep = 1.0;
  if (uFogMode == 1) {
    keep = uFogEnd > uFogStart ? (uFogEnd - depth) / (uFogEnd - uFogStart) : (depth < uFogEnd ? 1.0 : 0.0);
  } else if (uFogMode == 2) {
    keep = exp(-uFogDensity * depth);
  } else {
    float d = uFogDensity * depth;
    keep = exp(-d * d);
  }
  return mix(uFogColor, color, clamp(keep, 0.0, 1.0));
}
)";

// Attribute locations must agree with the Attribute enum. vDepth is the distance along the view's
// forward axis, positive in front, and drives both fog and the shadow cutoff: linear fog from 10
// to 50 keeps (50 - 20) / (50 - 10) = 0.75 of the colour at depth 20. The normal is normalised in
// the fragment stage, since interpolation changes its length.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat3 uNormalMatrix;
uniform mat4 uLightSpace;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
out vec4 vLightSpace;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vDepth = (uView * world).z;
  vLightSpace = uLightSpace * world;
  gl_Position = uViewProjection * world;
}
)";

// The light arrays hold four entries, so uLightCount must not go above 4. The fog uniforms are
// declared in the fog function's own text, not here.
constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;
in vec4 vLightSpace;
uniform int uShading;  // 0 lit, 1 unlit, 2 car paint
uniform vec4 uColor;
uniform sampler2D uMainTexture;
uniform vec4 uMainTiling;  // scale xy, offset zw
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform sampler2DShadow uShadowMap;
uniform bool uShadowOn;
uniform float uShadowStrength;
uniform bool uShadowSoft;
uniform float uShadowTexel;
uniform float uShadowFar;
uniform vec4 uPartColor[4];
uniform float uPartFade[4];
uniform sampler2D uPartTexture[4];
out vec4 fragColor;
)";

// Lit returns 1 beyond the shadow distance or outside the map, so unmapped ground is not darkened.
// The bias keeps a surface from shadowing itself. Soft shadows average nine samples: with three
// lit and strength 0.8 the result is 0.2 + 0.8 * 0.333 = 0.47. It scales light 0 alone, so the
// shadow-casting light has to be first in the arrays. Car paint parts are laid over one another in
// order, so a later part covers earlier ones where its weight is 1. Unlit meshes skip the lights
// but still get emission and fog.
constexpr const char* kMeshFragmentBody = R"(
float Lit() {
  if (!uShadowOn || vDepth > uShadowFar) return 1.0;
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = 0.0015;
  float light = 0.0;
  if (uShadowSoft) {
    for (int x = -1; x <= 1; ++x) {
      for (int y = -1; y <= 1; ++y) light += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
    }
    light /= 9.0;
  } else {
    light = texture(uShadowMap, vec3(p.xy, p.z - bias));
  }
  return mix(1.0, light, uShadowStrength);
}

vec4 Part(vec4 albedo, int i, vec4 sampled, float weight) {
  vec4 part = mix(uPartColor[i], uPartColor[i] * sampled, clamp(uPartFade[i], 0.0, 1.0));
  return mix(albedo, part, clamp(weight, 0.0, 1.0));
}

void main() {
  vec2 uv = vUv * uMainTiling.xy + uMainTiling.zw;
  vec4 albedo = uColor * texture(uMainTexture, uv);
  if (uShading == 2) {
    // The vertex colour's channels weigh the hood, the two body parts and the wheel arches; a part
    // fades from its colour to its texture (tinted by the colour) by its fade.
    // Samplers in an array take constant indices only, hence one line per part.
    albedo = Part(albedo, 0, texture(uPartTexture[0], vUv), vColor.r);
    albedo = Part(albedo, 1, texture(uPartTexture[1], vUv), vColor.g);
    albedo = Part(albedo, 2, texture(uPartTexture[2], vUv), vColor.b);
    albedo = Part(albedo, 3, texture(uPartTexture[3], vUv), vColor.a);
  }
  vec3 color = albedo.rgb;
  if (uShading != 1) {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    float shadow = Lit();
    for (int i = 0; i < uLightCount; ++i) {
      // Faces lit from either side: imported meshes do not agree on winding.
      float lambert = abs(dot(n, -uLightDirection[i]));
      light += uLightColor[i] * lambert * (i == 0 ? shadow : 1.0);
    }
    color = albedo.rgb * light;
  }
  color += uEmission;
  fragColor = vec4(ApplyFog(color, vDepth), albedo.a);
}
)";

// Positions arrive in world space, so there is no model matrix. Location 1, the normal's slot, is
// left out because nothing here is lit; the other slots match the mesh program's. The canvas
// position is passed on so that clipping can be tested for each fragment.
constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uView;
uniform mat4 uWorldToCanvas;
out vec2 vUv;
out vec4 vColor;
out vec2 vCanvas;
out float vDepth;
void main() {
  vUv = aUv;
  vColor = aColor;
  vCanvas = (uWorldToCanvas * vec4(aPosition, 1.0)).xy;
  vDepth = (uView * vec4(aPosition, 1.0)).z;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kEffectFragmentHead = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vCanvas;
in float vDepth;
uniform sampler2D uTexture;
uniform int uTextureKind;  // 0 colour, 1 coverage in red
uniform vec4 uTint;
uniform vec4 uClip;  // xMin, yMin, xMax, yMax
uniform bool uClipOn;
uniform float uAlphaCutoff;
out vec4 fragColor;
)";

// The clip rectangle includes its lower edges and excludes its upper ones, so two rectangles
// sharing an edge never both draw the same fragment. Coverage textures become white with red as
// alpha, leaving the colour to the vertex and tint. A discarded fragment writes no stencil either,
// which is what lets the cutoff shape a mask; a cutoff of 0 keeps even fully clear texels.
constexpr const char* kEffectFragmentBody = R"(
void main() {
  if (uClipOn && (vCanvas.x < uClip.x || vCanvas.y < uClip.y || vCanvas.x >= uClip.z || vCanvas.y >= uClip.w)) discard;
  vec4 texel = texture(uTexture, vUv);
  if (uTextureKind == 1) texel = vec4(1.0, 1.0, 1.0, texel.r);
  vec4 color = vColor * uTint * texel;
  if (color.a < uAlphaCutoff) discard;
  fragColor = vec4(ApplyFog(color.rgb, vDepth), color.a);
}
)";

// Must place vertices just as the mesh shader works out vLightSpace, or the depths compared there
// would not match.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightSpace;
void main() { gl_Position = uLightSpace * uModel * vec4(aPosition, 1.0); }
)";

// Writes no colour; the depth is stored by the pipeline itself.
constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Returns a shader the caller must delete, or 0 once the error is logged and the shader deleted.
// The log is cut to fit 2048 bytes.
GLuint Compile(GLenum kind, const std::string& source, const char* what) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Console::Error(std::string("The ") + what + " shader did not compile: " + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Compiles both stages before checking either, so one run reports the errors of both. Returns a
// program the caller owns, or 0.
GLuint Link(const std::string& vertex, const std::string& fragment, const char* what) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
  if (vs == 0 || fs == 0) {
    // One stage may have compiled although the other failed, and it would leak if not deleted
    // here.
    if (vs != 0) glDeleteShader(vs);
    if (fs != 0) glDeleteShader(fs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion and go when the program does, so neither outcome
  // of the link needs further cleanup of them.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Console::Error(std::string("The ") + what + " shader program did not link: " + log);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// A template because the mesh and effect structs share these field names but no base type.
template <typename Fog>
void FindFog(GLuint id, Fog& p) {
  p.fogMode = glGetUniformLocation(id, "uFogMode");
  p.fogColor = glGetUniformLocation(id, "uFogColor");
  p.fogStart = glGetUniformLocation(id, "uFogStart");
  p.fogEnd = glGetUniformLocation(id, "uFogEnd");
  p.fogDensity = glGetUniformLocation(id, "uFogDensity");
}

// A uniform the GLSL compiler dropped as unused gets location -1, which glUniform calls silently
// ignore, so a missing name raises no error here.
bool BuildMesh(MeshProgram& p) {
  p.id = Link(kMeshVertex, std::string(kMeshFragmentHead) + kFogFunction + kMeshFragmentBody, "mesh");
  if (p.id == 0) return false;
  const GLuint id = p.id;
  p.model = glGetUniformLocation(id, "uModel");
  p.viewProjection = glGetUniformLocation(id, "uViewProjection");
  p.view = glGetUniformLocation(id, "uView");
  p.normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
  p.lightSpace = glGetUniformLocation(id, "uLightSpace");
  p.shading = glGetUniformLocation(id, "uShading");
  p.color = glGetUniformLocation(id, "uColor");
  p.mainTexture = glGetUniformLocation(id, "uMainTexture");
  p.mainTiling = glGetUniformLocation(id, "uMainTiling");
  p.emission = glGetUniformLocation(id, "uEmission");
  p.ambient = glGetUniformLocation(id, "uAmbient");
  p.lightCount = glGetUniformLocation(id, "uLightCount");
  p.lightDirection = glGetUniformLocation(id, "uLightDirection");
  p.lightColor = glGetUniformLocation(id, "uLightColor");
  FindFog(id, p);
  p.shadowMap = glGetUniformLocation(id, "uShadowMap");
  p.shadowOn = glGetUniformLocation(id, "uShadowOn");
  p.shadowStrength = glGetUniformLocation(id, "uShadowStrength");
  p.shadowSoft = glGetUniformLocation(id, "uShadowSoft");
  p.shadowTexel = glGetUniformLocation(id, "uShadowTexel");
  p.shadowFar = glGetUniformLocation(id, "uShadowFar");
  p.partColor = glGetUniformLocation(id, "uPartColor");
  p.partFade = glGetUniformLocation(id, "uPartFade");
  p.partTexture = glGetUniformLocation(id, "uPartTexture");
  // glUniform writes to the program in use, so this must come before the sampler units are set.
  // The values stay with the program afterwards.
  glUseProgram(id);
  glUniform1i(p.mainTexture, kMainUnit);
  // Samplers start out at unit 0, and OpenGL refuses to draw when a sampler2D and a
  // sampler2DShadow point at the same unit, so the shadow map needs its own.
  glUniform1i(p.shadowMap, kShadowUnit);
  // With kPartUnit at 2 the parts take units 2 to 5, clear of the main texture and the shadow map.
  const GLint parts[4] = {kPartUnit, kPartUnit + 1, kPartUnit + 2, kPartUnit + 3};
  glUniform1iv(p.partTexture, 4, parts);
  return true;
}

bool BuildEffect(EffectProgram& p) {
  p.id = Link(kEffectVertex, std::string(kEffectFragmentHead) + kFogFunction + kEffectFragmentBody, "effect");
  if (p.id == 0) return false;
  const GLuint id = p.id;
  p.viewProjection = glGetUniformLocation(id, "uViewProjection");
  p.view = glGetUniformLocation(id, "uView");
  p.worldToCanvas = glGetUniformLocation(id, "uWorldToCanvas");
  p.texture = glGetUniformLocation(id, "uTexture");
  p.textureKind = glGetUniformLocation(id, "uTextureKind");
  p.tint = glGetUniformLocation(id, "uTint");
  p.clip = glGetUniformLocation(id, "uClip");
  p.clipOn = glGetUniformLocation(id, "uClipOn");
  p.alphaCutoff = glGetUniformLocation(id, "uAlphaCutoff");
  FindFog(id, p);
  // Left in use on return; Build unbinds it at the end.
  glUseProgram(id);
  glUniform1i(p.texture, kMainUnit);
  return true;
}

// Has no samplers to assign, so the program need not be put in use.
bool BuildShadow(ShadowProgram& p) {
  p.id = Link(kShadowVertex, kShadowFragment, "shadow");
  if (p.id == 0) return false;
  p.model = glGetUniformLocation(p.id, "uModel");
  p.lightSpace = glGetUniformLocation(p.id, "uLightSpace");
  return true;
}

}  // namespace

std::unique_ptr<Programs> Programs::Build() {
  auto programs = std::make_unique<Programs>();
  // Stops at the first failure. The programs already built are then deleted by the destructor, and
  // those not reached still have id 0.
  if (!BuildMesh(programs->mesh) || !BuildEffect(programs->effect) || !BuildShadow(programs->shadow)) return nullptr;
  glUseProgram(0);
  return programs;
}

// The context that built the programs, or one sharing with it, must still be current here.
Programs::~Programs() {
  for (GLuint id : {mesh.id, effect.id, shadow.id}) {
    if (id != 0) glDeleteProgram(id);
  }
}

}  // namespace Engine::Gl
