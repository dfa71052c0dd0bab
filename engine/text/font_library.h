#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/text/font.h"

namespace Engine {

// The process's loaded fonts, by resource name: each file is loaded once and shared. Safe from any
// thread.
class FontLibrary {
 public:
  // The font of a resource name, nullopt when no file is found or it cannot be read.
  static std::optional<Font> Find(std::string_view resourceName);
  // The font of a resource name, or the default font when it cannot be found; the first miss of
  // each name logs one warning. Empty only when not even the default font is installed.
  static std::optional<Font> GetOrDefault(std::string_view resourceName);
  static std::optional<Font> Default();
  // Fonts tried, in order, for characters the chosen font lacks: wide-coverage sans (Greek,
  // Cyrillic, Hebrew, Arabic), then a CJK face. Fonts that are not installed are left out.
  static const std::vector<Font>& FallbackChain();
  // The sibling face of the same family in the wanted style ("LiberationSans-Bold.ttf" beside
  // "LiberationSans-Regular.ttf"); nullopt when there is none, and callers synthesise the style.
  static std::optional<Font> Styled(const Font& font, bool bold, bool italic);
};

}  // namespace Engine
