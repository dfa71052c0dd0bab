#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/utility/text_case_format.h"

namespace Velmora::Utility {

// Case conversion of displayed text and right-to-left detection. A culture is a name such as
// "tr-TR"; none means the current culture (Engine::Culture::Current), "" the invariant culture.
class TextUtility {
 public:
  using CultureName = std::optional<std::string_view>;

  // Throws std::invalid_argument for a format outside TextCaseFormat.
  static std::string ToCase(std::string_view text, TextCaseFormat format, CultureName culture = std::nullopt);
  // Each delimited part starts with a capital and continues in lower case: " hello WORLD. it IS. "
  // becomes "Hello world. It is.".
  static std::string ToSentenceCase(std::string_view text, std::string_view delimiter = ".",
                                    CultureName culture = std::nullopt);
  static std::string ToTitleCase(std::string_view text, CultureName culture = std::nullopt);
  // The text cased as asked; the right-to-left flag is not used (reordering is the localization
  // service's).
  static std::string GetNonWrappedVisualStringFromBdiString(std::string_view text, bool rightToLeft,
                                                            TextCaseFormat format, CultureName culture = std::nullopt);

  static bool IsAnyCharacterRightToLeft(std::string_view text);
  // Whether the code point at UTF-16 position `position` is strongly right-to-left (a letter of a
  // right-to-left script, or the right-to-left mark). A position inside a surrogate pair or past the
  // end is not.
  static bool IsCharacterRAndAlCat(std::string_view text, std::size_t position);
  static bool IsRightToLeft(char32_t codePoint);
};

}  // namespace Velmora::Utility
