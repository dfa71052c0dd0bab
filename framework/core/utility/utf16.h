#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Velmora::Utility {

// Text is UTF-8 everywhere, but lengths, positions and padding widths are counted in UTF-16 code
// units, as the runtime the game was first written for counted them: a letter outside the basic
// plane is two units, an accented letter one. Invalid UTF-8 reads as U+FFFD, one unit per bad byte.
class Utf16 {
 public:
  static constexpr std::size_t npos = std::u16string::npos;

  static std::u16string FromUtf8(std::string_view text);
  // Lone surrogates become U+FFFD.
  static std::string ToUtf8(std::u16string_view text);

  static std::size_t Length(std::string_view text);
  // The units [start, start + length), clamped to the text. A cut through a surrogate pair leaves
  // U+FFFD in place of the half.
  static std::string Substring(std::string_view text, std::size_t start, std::size_t length = npos);
  // Position in units of the first occurrence of value at or after start.
  static std::optional<std::size_t> IndexOf(std::string_view text, std::string_view value, std::size_t start = 0);
  // Pads to `width` units; a text already as wide is returned unchanged.
  static std::string PadLeft(std::string_view text, std::size_t width, char16_t fill = u' ');
  static std::string PadRight(std::string_view text, std::size_t width, char16_t fill = u' ');

  // The code point that starts at unit `index` of `text` (a surrogate pair combined), or nullopt
  // when the unit there is an unpaired surrogate or the index is past the end.
  static std::optional<char32_t> CodePointAt(std::u16string_view text, std::size_t index);
  // Appends the UTF-8 form of a code point.
  static void AppendUtf8(std::string& out, char32_t codePoint);
};

}  // namespace Velmora::Utility
