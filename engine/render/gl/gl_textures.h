#pragma once

// Engine-internal: the OpenGL backend's textures. Only the backend's sources include this.

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/render/gl/gl_programs.h"
#include "engine/render/texture_source.h"

namespace Engine {
class FontAtlas;
class RenderTexture;
class Texture;
struct TextureImage;
}  // namespace Engine

namespace Engine::Gl {

// Every texture the backend has made, keyed by the object it shows and dropped once that object is
// gone: decoded images, render textures (with their framebuffers), images named by resource path,
// the glyph atlas, and plain white for "no texture".
class Textures {
 public:
  Textures();
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  // Binds what the source shows to the unit, clamped at the edges (interface) or repeating
  // (materials, whose offsets scroll); returns how its channels are read.
  TextureKind Bind(const TextureSource& source, GLint unit, bool repeat);
  void Bind(const std::shared_ptr<const Texture>& texture, GLint unit, bool repeat);
  void BindWhite(GLint unit);

  // The render texture's framebuffer, made or remade at its size, with pictures written from the CPU
  // copied in first. 0 (logged once) when the driver will not make it.
  GLuint Framebuffer(const std::shared_ptr<RenderTexture>& target);
  void UpdateGlyphs(const std::shared_ptr<const FontAtlas>& atlas);
  // Drops what belongs to images and render textures that no longer exist.
  void Sweep();

 private:
  struct Image {
    std::weak_ptr<const TextureImage> owner;
    GLuint id = 0;
  };
  struct Target {
    std::weak_ptr<const Texture> owner;
    GLuint framebuffer = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
    std::uint64_t written = 0;
    bool failed = false;
  };

  GLuint ImageTexture(const std::shared_ptr<const TextureImage>& image);
  GLuint ObjectTexture(const std::shared_ptr<const Texture>& texture);
  Target& TargetOf(const std::shared_ptr<const RenderTexture>& texture);
  GLuint Named(const std::string& name);
  void Use(GLint unit, GLuint texture, bool repeat);

  std::unordered_map<const TextureImage*, Image> images_;
  std::unordered_map<const Texture*, Target> targets_;
  std::unordered_map<std::string, GLuint> named_;
  std::set<std::string> missing_;
  GLuint white_ = 0;
  GLuint glyphs_ = 0;
  std::weak_ptr<const FontAtlas> glyphsOwner_;
  std::uint64_t glyphsVersion_ = ~std::uint64_t{0};
  GLuint clampSampler_ = 0;
  GLuint repeatSampler_ = 0;
};

}  // namespace Engine::Gl
