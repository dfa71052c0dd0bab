#include "engine/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

#include "engine/core/console.h"

namespace Engine {

// Each face has a library of its own: FreeType objects of one library must not be used from two
// threads at once, and a library per font keeps fonts independent of each other.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string name;
  std::filesystem::path file;
  std::string family;
  std::mutex mutex;

  ~Face() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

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
  face->file = file;
  face->name = name.empty() ? file.filename().string() : std::move(name);
  if (face->face->family_name != nullptr) face->family = face->face->family_name;
  return Font(std::move(face));
}

const std::string& Font::Name() const { return face_->name; }
const std::filesystem::path& Font::File() const { return face_->file; }
const std::string& Font::FamilyName() const { return face_->family; }

bool Font::HasGlyph(char32_t codePoint) const {
  std::lock_guard lock(face_->mutex);
  return FT_Get_Char_Index(face_->face, codePoint) != 0;
}

}  // namespace Engine
