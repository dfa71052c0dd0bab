/*
 * Loads a font file into a shared Face that pairs a FreeType face with a HarfBuzz font, then
 * measures, shapes and rasterises glyphs from it. FreeType keeps one current size and one glyph
 * slot per face, so the sized calls take the face's mutex, set the size and copy their results out
 * before unlocking. Measure also keeps its answers in a cache by glyph, size and style. Synthetic
 * bold and italic are computed on the metrics in Measure and Shape, and applied to the outline
 * itself in Rasterize.
 */
#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <mutex>
#include <unordered_map>

#include "engine/core/console.h"

namespace Engine {

namespace {
// FreeType and HarfBuzz speak 26.6 fixed point at the sizes we set.
constexpr float kFixedOne = 64.0f;
// The same strengths FreeType's own synthesis uses, so metrics match the rasterised glyphs.
constexpr float kEmboldenPerPixel = 1.0f / 24.0f;
// About 0.2126, so a point 10 pixels above the baseline moves about 2.1 pixels to the right.
constexpr float kObliqueSlant = 0x0366A / 65536.0f;

FT_F26Dot6 ToFixed(float pixels) { return static_cast<FT_F26Dot6>(std::lround(pixels * kFixedOne)); }

// Glyph index in the high 32 bits, then the 26.6 size, then two style bits. Glyph 5 at 16 pixels
// in bold gives (5 << 32) | (1024 << 2) | 1. Sizes that round to the same 1/64 pixel share an
// entry.
uint64_t CacheKey(uint32_t glyphIndex, FT_F26Dot6 size, SyntheticStyle style) {
  return (static_cast<uint64_t>(glyphIndex) << 32) | (static_cast<uint64_t>(size & 0x3FFFFFFF) << 2) |
         (style.bold ? 1u : 0u) | (style.italic ? 2u : 0u);
}
}  // namespace

// Each face has a library of its own: FreeType objects of one library must not be used from two
// threads at once, and a library per font keeps fonts independent of each other. The mutex guards
// the face's current size, which every sized question changes.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  std::string name;
  std::filesystem::path file;
  std::string family;
  std::mutex mutex;
  FT_F26Dot6 currentSize = 0;
  std::unordered_map<uint64_t, GlyphMetrics> glyphCache;

  // Order matters: the shaper refers to the face, and the face belongs to the library. The null
  // checks let Load give up halfway and still release what it had created.
  ~Face() {
    if (shaper != nullptr) hb_font_destroy(shaper);
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  // Pixels per design unit: with 2048 units per em, 16 pixels give 1/128.
  float Scale(float pixelSize) const { return pixelSize / static_cast<float>(face->units_per_EM); }

  // Caller holds the mutex.
  void SetSize(FT_F26Dot6 size) {
    if (size == currentSize) return;
    // At 72 dpi a point is a pixel, so the size is passed in pixels; width 0 means the same as the
    // height.
    FT_Set_Char_Size(face, 0, size, 72, 72);
    currentSize = size;
    // HarfBuzz keeps its own copy of the scale and would go on shaping at the old size without
    // this.
    if (shaper != nullptr) hb_ft_font_changed(shaper);
  }

  // Caller holds the mutex.
  GlyphMetrics Measure(uint32_t glyphIndex, float pixelSize, SyntheticStyle style) {
    FT_F26Dot6 size = ToFixed(pixelSize);
    uint64_t key = CacheKey(glyphIndex, size, style);
    if (auto it = glyphCache.find(key); it != glyphCache.end()) return it->second;
    SetSize(size);
    GlyphMetrics metrics;
    metrics.glyphIndex = glyphIndex;
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      float left = m.horiBearingX / kFixedOne;
      float top = m.horiBearingY / kFixedOne;
      float width = m.width / kFixedOne;
      float height = m.height / kFixedOne;
      // The linear advance is 16.16 fixed point and not rounded to whole pixels, unlike the 26.6
      // values above.
      metrics.advance = face->glyph->linearHoriAdvance / 65536.0f;
      // Bold ink grows to the right and upwards: left and bottom stay where they were. A blank
      // glyph such as a space has no ink to grow and only gets the wider advance.
      if (style.bold && width > 0) {
        float strength = pixelSize * kEmboldenPerPixel;
        width += strength;
        height += strength;
        top += strength;
        metrics.advance += strength;
      } else if (style.bold) {
        metrics.advance += pixelSize * kEmboldenPerPixel;
      }
      // The slant shears around the baseline. With top 10 and height 12 the bottom is -2, so left
      // moves by about -0.43 and the width grows by about 2.55.
      if (style.italic && width > 0) {
        float bottom = top - height;
        left += bottom * kObliqueSlant;
        width += height * kObliqueSlant;
      }
      metrics.bounds = {left, top - height, width, height};
    }
    // A glyph that failed to load is remembered too, with only its index filled in.
    glyphCache.emplace(key, metrics);
    return metrics;
  }
};

// Each early return drops the only reference to the half-built Face, whose destructor then cleans
// up.
std::optional<Font> Font::Load(const std::filesystem::path& file, std::string name) {
  auto face = std::make_shared<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    Console::Error("Font library could not start");
    return std::nullopt;
  }
  if (FT_New_Face(face->library, file.c_str(), 0, &face->face) != 0) {
    Console::Error("Font could not be read: " + file.string());
    return std::nullopt;
  }
  if (!FT_IS_SCALABLE(face->face)) {
    Console::Error("Font has no outlines: " + file.string());
    return std::nullopt;
  }
  face->file = file;
  face->name = name.empty() ? file.filename().string() : std::move(name);
  if (face->face->family_name != nullptr) face->family = face->face->family_name;
  // HarfBuzz takes its scale from the face's current size, so one has to be set before the shaper
  // is made. The value is only a start, as Measure, Shape and Rasterize set their own.
  face->SetSize(ToFixed(16.0f));
  face->shaper = hb_ft_font_create_referenced(face->face);
  // Unhinted outlines keep advances proportional to the size, so layout scales smoothly.
  hb_ft_font_set_load_flags(face->shaper, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  return Font(std::move(face));
}

const std::string& Font::Name() const { return face_->name; }
const std::filesystem::path& Font::File() const { return face_->file; }
const std::string& Font::FamilyName() const { return face_->family; }
bool Font::IsBold() const { return (face_->face->style_flags & FT_STYLE_FLAG_BOLD) != 0; }
bool Font::IsItalic() const { return (face_->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0; }

bool Font::HasGlyph(char32_t codePoint) const {
  std::lock_guard lock(face_->mutex);
  return FT_Get_Char_Index(face_->face, codePoint) != 0;
}

// The fields read here are design units that do not depend on the current size, so no lock is
// taken.
FontMetrics Font::Metrics(float pixelSize) const {
  // Design units scaled by hand: the sized metrics FreeType keeps are rounded to whole pixels.
  const FT_Face face = face_->face;
  float scale = face_->Scale(pixelSize);
  return {face->ascender * scale, face->descender * scale, face->height * scale};
}

std::optional<GlyphMetrics> Font::Glyph(char32_t codePoint, float pixelSize) const {
  std::lock_guard lock(face_->mutex);
  FT_UInt index = FT_Get_Char_Index(face_->face, codePoint);
  // Index 0 is the missing-glyph box, which callers should not mistake for the character.
  if (index == 0) return std::nullopt;
  return face_->Measure(index, pixelSize, {});
}

GlyphMetrics Font::GlyphByIndex(uint32_t glyphIndex, float pixelSize, SyntheticStyle style) const {
  std::lock_guard lock(face_->mutex);
  return face_->Measure(glyphIndex, pixelSize, style);
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
  std::lock_guard lock(face_->mutex);
  FT_Face face = face_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector delta{0, 0};
  // Unscaled kerning comes in design units, so the current size need not be set. With 2048 units
  // per em, -128 units at 16 pixels is -1 pixel.
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_UNSCALED,
                     &delta) != 0) {
    return 0;
  }
  return delta.x * face_->Scale(pixelSize);
}

std::vector<ShapedGlyph> Font::Shape(std::u32string_view text, float pixelSize, bool rightToLeft,
                                     SyntheticStyle style) const {
  std::vector<ShapedGlyph> glyphs;
  if (text.empty()) return glyphs;
  std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(), &hb_buffer_destroy);
  hb_buffer_add_utf32(buffer.get(), reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  // Guessing fills in script and language from the text, but also a direction. The caller's
  // direction has to be set afterwards to win.
  hb_buffer_guess_segment_properties(buffer.get());
  hb_buffer_set_direction(buffer.get(), rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);

  std::lock_guard lock(face_->mutex);
  face_->SetSize(ToFixed(pixelSize));
  hb_shape(face_->shaper, buffer.get(), nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
  float boldExtra = style.bold ? pixelSize * kEmboldenPerPixel : 0.0f;
  glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph glyph;
    // After shaping, HarfBuzz's codepoint field holds a glyph index, not a character.
    glyph.glyphIndex = infos[i].codepoint;
    glyph.cluster = static_cast<int>(infos[i].cluster);
    glyph.xAdvance = positions[i].x_advance / kFixedOne;
    // Zero-advance glyphs, such as combining marks, must stay on their base and get no bold
    // widening.
    if (glyph.xAdvance != 0) glyph.xAdvance += boldExtra;
    glyph.xOffset = positions[i].x_offset / kFixedOne;
    glyph.yOffset = positions[i].y_offset / kFixedOne;
    glyphs.push_back(glyph);
  }
  return glyphs;
}

std::optional<GlyphBitmap> Font::Rasterize(uint32_t glyphIndex, float pixelSize, SyntheticStyle style) const {
  // Held until the pixels are copied, because the bitmap lives in the face's glyph slot and the
  // next load overwrites it.
  std::lock_guard lock(face_->mutex);
  FT_Face face = face_->face;
  if (glyphIndex >= static_cast<uint32_t>(face->num_glyphs)) return std::nullopt;
  face_->SetSize(ToFixed(pixelSize));
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return std::nullopt;
  // Both styles edit the loaded outline, so they belong between loading and rendering.
  if (style.italic) FT_GlyphSlot_Oblique(face->glyph);
  if (style.bold) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  GlyphBitmap out;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int row = 0; row < out.height; ++row) {
    // Pitch is the byte distance between rows and can exceed the width, so rows are copied one at
    // a time into a tight buffer.
    const uint8_t* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::copy(source, source + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(row) * out.width);
  }
  return out;
}

}  // namespace Engine
