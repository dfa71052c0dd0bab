/*
 * Makes the backend's OpenGL textures when they are first asked for, binds them to texture units
 * and deletes them once their owners are gone. Decoded images and render textures are cached by
 * address with a weak owner, the rest by resource name. Both Bind overloads find the texture first
 * and then hand it to Use, which sets unit, texture and sampler together. A lookup with nothing to
 * show ends at the shared white texture, so a draw has something to sample. Construction, use and
 * destruction all need the OpenGL context to be current.
 */
#include "engine/render/gl/gl_textures.h"

#include <vector>

#include "engine/core/console.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/text/font_atlas.h"
#include "engine/ui/texture_image.h"

namespace Engine::Gl {

namespace {

// The new texture stays bound when this returns; UploadRgba and TargetOf count on that and give it
// storage straight away.
GLuint NewTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Filtering lives in the samplers; these only keep the texture complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  return id;
}

// Reads width * height * 4 bytes from pixels, with no padding between rows.
GLuint UploadRgba(int width, int height, const std::uint8_t* pixels) {
  const GLuint id = NewTexture();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows come bottom first, as OpenGL reads them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return id;
}

// A sampler bound to a unit overrides the texture's own filter and wrap settings. One texture can
// therefore be clamped in the interface and repeat on a material without being stored twice.
GLuint MakeSampler(GLint wrap) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  return sampler;
}

// The names are zeroed through the references, so a second call does nothing, and TargetOf can
// take a colour of 0 to mean "not made yet".
void DeleteTarget(GLuint& framebuffer, GLuint& color, GLuint& depthStencil) {
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  if (color != 0) glDeleteTextures(1, &color);
  if (depthStencil != 0) glDeleteRenderbuffers(1, &depthStencil);
  framebuffer = color = depthStencil = 0;
}

}  // namespace

Textures::Textures() {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = UploadRgba(1, 1, white);
  clampSampler_ = MakeSampler(GL_CLAMP_TO_EDGE);
  repeatSampler_ = MakeSampler(GL_REPEAT);
}

Textures::~Textures() {
  for (auto& [key, image] : images_) glDeleteTextures(1, &image.id);
  for (auto& [key, target] : targets_) DeleteTarget(target.framebuffer, target.color, target.depthStencil);
  // The maps never store white_: fallbacks return it without adding an entry, so it is deleted
  // just once, below.
  for (auto& [name, id] : named_) glDeleteTextures(1, &id);
  for (GLuint id : {white_, glyphs_}) {
    if (id != 0) glDeleteTextures(1, &id);
  }
  glDeleteSamplers(1, &clampSampler_);
  glDeleteSamplers(1, &repeatSampler_);
}

// Name 0 turns into white here. That covers a render texture whose target could not be made, as
// TargetOf leaves its colour at 0.
void Textures::Use(GLint unit, GLuint texture, bool repeat) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : white_);
  glBindSampler(static_cast<GLuint>(unit), repeat ? repeatSampler_ : clampSampler_);
}

void Textures::BindWhite(GLint unit) { Use(unit, white_, false); }

// The first match wins: glyphs, then texture, then image, then white. Glyphs are clamped whatever
// repeat says.
TextureKind Textures::Bind(const TextureSource& source, GLint unit, bool repeat) {
  if (source.glyphs) {
    Use(unit, glyphs_, false);
    // Until an atlas has been uploaded Use binds white instead, and that has to be read as colour
    // rather than coverage.
    return glyphs_ != 0 ? TextureKind::Coverage : TextureKind::Color;
  }
  if (source.texture) {
    Use(unit, ObjectTexture(source.texture), repeat);
  } else if (source.image) {
    Use(unit, ImageTexture(source.image), repeat);
  } else {
    Use(unit, white_, repeat);
  }
  return TextureKind::Color;
}

void Textures::Bind(const std::shared_ptr<const Texture>& texture, GLint unit, bool repeat) {
  Use(unit, texture ? ObjectTexture(texture) : white_, repeat);
}

GLuint Textures::ImageTexture(const std::shared_ptr<const TextureImage>& image) {
  // A 4x4 image needs 64 bytes; with 63 it shows white, as the upload would read past the end. The
  // test comes before the map is touched, so no entry is left behind and the image is looked at
  // again on the next call.
  if (image->width <= 0 || image->height <= 0 ||
      image->pixels.size() < static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
    return white_;
  }
  auto& entry = images_[image.get()];
  // An address can be reused by a later image; the weak owner tells the two apart.
  if (entry.id != 0 && entry.owner.lock() != image) {
    glDeleteTextures(1, &entry.id);
    entry.id = 0;
  }
  // Pixels go up once per image object; changing them afterwards does not reach the texture.
  if (entry.id == 0) {
    entry.id = UploadRgba(image->width, image->height, image->pixels.data());
    entry.owner = image;
  }
  return entry.id;
}

// The reference points into targets_ and holds until Sweep erases that entry.
Textures::Target& Textures::TargetOf(const std::shared_ptr<const RenderTexture>& texture) {
  auto& target = targets_[texture.get()];
  // True for a fresh entry, whose owner is empty, and for an address now used by another render
  // texture. Either way the entry starts over, including its failed flag.
  if (target.owner.lock() != texture) {
    DeleteTarget(target.framebuffer, target.color, target.depthStencil);
    target = Target{};
    target.owner = texture;
  }
  // A failure is remembered, so the driver is not asked, nor the error logged, on every use.
  if (target.failed) return target;
  // A target made at 256x256 whose texture now says 512x256 is remade, and what was drawn into it
  // is lost.
  if (target.color == 0 || target.width != texture->Width() || target.height != texture->Height()) {
    // Made on first use, which may come in the middle of another target's pass: put its state back.
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // glClear obeys the scissor box, which still belongs to the other pass and could cut off part
    // of the new target.
    glDisable(GL_SCISSOR_TEST);
    DeleteTarget(target.framebuffer, target.color, target.depthStencil);
    target.width = texture->Width();
    target.height = texture->Height();
    target.color = NewTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenRenderbuffers(1, &target.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, target.depthStencil);
    // Stencil is needed as well as depth, because canvases drawn into a render texture mask with
    // it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target.width, target.height);
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, target.depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
      // A new target starts clear rather than with whatever the driver left in it.
      glViewport(0, 0, target.width, target.height);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    // The new storage holds none of the pixels written from the CPU, so any version other than 0
    // is copied in again below.
    target.written = 0;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
      Console::Error("A render texture of " + std::to_string(target.width) + "x" + std::to_string(target.height) +
                     " could not be made; nothing is drawn into it");
      DeleteTarget(target.framebuffer, target.color, target.depthStencil);
      target.failed = true;
      return target;
    }
  }
  // The version is noted only after a copy, so pixels that are still empty now are picked up once
  // they arrive.
  if (texture->WrittenVersion() != target.written && !texture->WrittenPixels().empty()) {
    glBindTexture(GL_TEXTURE_2D, target.color);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    texture->WrittenPixels().data());
    target.written = texture->WrittenVersion();
  }
  return target;
}

// Render textures are sampled from their live target; any other texture is found by its resource
// name.
GLuint Textures::ObjectTexture(const std::shared_ptr<const Texture>& texture) {
  if (auto target = std::dynamic_pointer_cast<const RenderTexture>(texture)) return TargetOf(target).color;
  return Named(texture->Name());
}

GLuint Textures::Named(const std::string& name) {
  if (auto found = named_.find(name); found != named_.end()) return found->second;
  // Names that failed before are answered from missing_, which spares a load attempt on every
  // draw.
  if (missing_.count(name) != 0 || name.empty()) return white_;
  auto image = TextureImage::Load(name);
  if (!image) {
    // TextureImage::Load has said why; the material shows white from now on.
    missing_.insert(name);
    return white_;
  }
  const GLuint id = UploadRgba(image->width, image->height, image->pixels.data());
  named_.emplace(name, id);
  return id;
}

// Shares TargetOf with sampling, so what is drawn here is what ObjectTexture later shows.
GLuint Textures::Framebuffer(const std::shared_ptr<RenderTexture>& target) { return TargetOf(target).framebuffer; }

void Textures::UpdateGlyphs(const std::shared_ptr<const FontAtlas>& shared) {
  const FontAtlas& atlas = *shared;
  // Another world's atlas may stand at the same version: the owner tells them apart.
  if (glyphs_ != 0 && atlas.Version() == glyphsVersion_ && glyphsOwner_.lock() == shared) return;
  glyphsOwner_ = shared;
  // The texture name is kept for good; only its storage is replaced below, so the atlas may change
  // size.
  if (glyphs_ == 0) glyphs_ = NewTexture();
  glBindTexture(GL_TEXTURE_2D, glyphs_);
  // Glyph texels are one byte each. A row of 5 texels is 5 bytes, but the default alignment of 4
  // would step 8 bytes to the next row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows go up top first, so the atlas's v-down coordinates sample as they are.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.Pixels().data());
  glyphsVersion_ = atlas.Version();
}

// Named textures have no owner to watch and stay until the destructor. Erasing returns the next
// entry, so the loop steps forward itself only when it keeps one.
void Textures::Sweep() {
  for (auto it = images_.begin(); it != images_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets_.begin(); it != targets_.end();) {
    if (it->second.owner.expired()) {
      DeleteTarget(it->second.framebuffer, it->second.color, it->second.depthStencil);
      it = targets_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace Engine::Gl
