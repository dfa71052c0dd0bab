/*
 * Keeps process-wide caches of fonts by resource name and of styled siblings by file, both behind
 * one mutex. Lookups go through FontLocator for the path and Font::Load for the face, and misses
 * are cached like hits, so a font installed later is not noticed. The mutex is not recursive: code
 * that already holds it calls FindLocked, never the public Find.
 */
#include "engine/text/font_library.h"

#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <system_error>

#include "engine/core/console.h"
#include "engine/text/font_locator.h"

namespace Engine {

namespace {
constexpr std::string_view kDefaultFont = "Arial.ttf";
constexpr std::string_view kFallbackFonts[] = {"DejaVuSans.ttf", "DroidSansFallbackFull.ttf",
                                               "DroidSansFallback.ttf"};
constexpr std::string_view kMissingFontWarning = "Font not found, using the default font instead: ";
constexpr std::string_view kRegularSuffixes[] = {"-Regular", "-Roman", "-Book", ""};
constexpr std::string_view kBoldSuffixes[] = {"-Bold"};
constexpr std::string_view kItalicSuffixes[] = {"-Italic", "-Oblique"};
constexpr std::string_view kBoldItalicSuffixes[] = {"-BoldItalic", "-BoldOblique"};

std::mutex libraryMutex;
// nullopt entries remember names that were looked for and not found, so the search runs once.
std::map<std::string, std::optional<Font>, std::less<>> loaded;
// Names already warned about, so a text drawn every frame does not flood the console.
std::set<std::string, std::less<>> warned;
// Keyed by file path and style bits: 1 bold, 2 italic, 3 both. An empty value records that no
// sibling was found.
std::map<std::pair<std::string, int>, std::optional<Font>> styled;

// Caller holds libraryMutex.
std::optional<Font> FindLocked(std::string_view resourceName) {
  if (auto it = loaded.find(resourceName); it != loaded.end()) return it->second;
  std::optional<Font> font;
  if (auto file = FontLocator::Find(resourceName)) font = Font::Load(*file, std::string(resourceName));
  loaded.emplace(std::string(resourceName), font);
  return font;
}

// Builds sibling file names from the font's own. "LiberationSans-Regular.ttf" loses "-Regular"
// and, for bold, becomes "LiberationSans-Bold.ttf" in the same folder. A stem without a regular
// suffix is kept whole, so "Foo.ttf" leads to "Foo-Bold.ttf".
std::optional<Font> LoadSibling(const Font& font, bool bold, bool italic) {
  std::string stem = font.File().stem().string();
  std::string extension = font.File().extension().string();
  std::string base = stem;
  for (std::string_view suffix : kRegularSuffixes) {
    if (!suffix.empty() && stem.size() > suffix.size() && stem.ends_with(suffix)) {
      base = stem.substr(0, stem.size() - suffix.size());
      break;
    }
  }
  std::span<const std::string_view> suffixes = bold && italic ? std::span<const std::string_view>(kBoldItalicSuffixes)
                                               : bold         ? std::span<const std::string_view>(kBoldSuffixes)
                                                              : std::span<const std::string_view>(kItalicSuffixes);
  std::error_code error;
  for (std::string_view suffix : suffixes) {
    auto candidate = font.File().parent_path() / (base + std::string(suffix) + extension);
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
    auto face = Font::Load(candidate);
    // The file name is only a hint. Family and both style flags must agree, so a bold italic face
    // is not taken for plain bold.
    if (face && face->FamilyName() == font.FamilyName() && face->IsBold() == bold && face->IsItalic() == italic) {
      return face;
    }
  }
  return std::nullopt;
}
}  // namespace

std::optional<Font> FontLibrary::Find(std::string_view resourceName) {
  std::lock_guard lock(libraryMutex);
  return FindLocked(resourceName);
}

std::optional<Font> FontLibrary::Default() { return Find(kDefaultFont); }

std::optional<Font> FontLibrary::GetOrDefault(std::string_view resourceName) {
  std::lock_guard lock(libraryMutex);
  if (auto font = FindLocked(resourceName)) return font;
  if (warned.emplace(resourceName).second) Console::Warning(std::string(kMissingFontWarning) + std::string(resourceName));
  // Uses FindLocked because Default would lock the mutex a second time.
  return FindLocked(kDefaultFont);
}

const std::vector<Font>& FontLibrary::FallbackChain() {
  // Built once, on first use. The initialiser calls Find, which locks, so this must not be called
  // with libraryMutex held.
  static const std::vector<Font> chain = [] {
    std::vector<Font> fonts;
    for (std::string_view name : kFallbackFonts) {
      if (auto font = Find(name)) fonts.push_back(*font);
    }
    return fonts;
  }();
  return chain;
}

std::optional<Font> FontLibrary::Styled(const Font& font, bool bold, bool italic) {
  // Asking for no style returns the font as it is, even if its own face is bold or italic.
  if (!bold && !italic) return font;
  if (font.IsBold() == bold && font.IsItalic() == italic) return font;
  std::lock_guard lock(libraryMutex);
  auto key = std::make_pair(font.File().string(), (bold ? 1 : 0) | (italic ? 2 : 0));
  if (auto it = styled.find(key); it != styled.end()) return it->second;
  auto face = LoadSibling(font, bold, italic);
  styled.emplace(key, face);
  return face;
}

}  // namespace Engine
