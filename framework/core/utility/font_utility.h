#pragma once

#include <optional>
#include <string_view>

#include "engine/text/font.h"

namespace Velmora {

// The font every text falls back to, and whether a font can draw a text.
class FontUtility {
 public:
  static constexpr std::string_view kDefaultFontName = "Arial.ttf";

  // Found through the engine's font lookup and loaded on first use, then kept for the run (one set
  // here too); nullopt (logged once a run) when no file serves under that name.
  static std::optional<::Engine::Font> DefaultFont();
  static void SetDefaultFont(std::optional<::Engine::Font> font);

  // Layout characters (tab, line breaks, delete, no-break space, right single quote) always count
  // as present.
  static bool FontHasCharacter(const ::Engine::Font& font, char32_t character);
  // The font, or DefaultFont at the first character it lacks (with a warning). Characters outside
  // the basic plane are not checked. When there is no default font the font is returned unchanged.
  static ::Engine::Font ValidateText(const ::Engine::Font& font, std::string_view text);
};

}  // namespace Velmora
