#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// A loaded font face: a cheap handle, copies share the face. Two handles are equal when they share
// one loaded face. Glyph questions are safe from any thread.
class Font {
 public:
  // Loads the first face of a font file; nullopt (with an error on the console) when it cannot be read.
  static std::optional<Font> Load(const std::filesystem::path& file, std::string name = {});

  // The resource name the font was asked for by ("Arial.ttf"), or the file name.
  const std::string& Name() const;
  const std::filesystem::path& File() const;
  // The face's family as the file names it ("Liberation Sans").
  const std::string& FamilyName() const;
  bool HasGlyph(char32_t codePoint) const;

  friend bool operator==(const Font& a, const Font& b) { return a.face_ == b.face_; }

 private:
  struct Face;
  explicit Font(std::shared_ptr<Face> face) : face_(std::move(face)) {}
  std::shared_ptr<Face> face_;
};

}  // namespace Engine
