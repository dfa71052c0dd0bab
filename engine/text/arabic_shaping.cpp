/*
 * Shapes Arabic text by converting UTF-8 to UTF-16, running ICU's shaper over it and converting
 * the result back.
 */
#include "engine/text/arabic_shaping.h"

#include <unicode/unistr.h>
#include <unicode/ushape.h>

#include <vector>

namespace Engine {

std::string ArabicShaping::ToPresentationForms(std::string_view text) {
  if (text.empty()) return {};
  icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  constexpr uint32_t kOptions =
      U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK;
  UErrorCode status = U_ZERO_ERROR;
  // Ligatures only ever shorten the text, so its own length is room enough.
  std::vector<UChar> shaped(static_cast<std::size_t>(source.length()) + 1);
  int32_t length = u_shapeArabic(source.getBuffer(), source.length(), shaped.data(),
                                 static_cast<int32_t>(shaped.size()), kOptions, &status);
  // On failure the caller gets the unshaped text back rather than an empty string.
  if (U_FAILURE(status)) return std::string(text);
  std::string out;
  // Only the first length units are shaped text: lam and alef go in as two units and come out as
  // one.
  icu::UnicodeString(shaped.data(), length).toUTF8String(out);
  return out;
}

}  // namespace Engine
