/*
 * Turns text from logical into visual order with ICU's bidirectional algorithm. VisualOrder first
 * scans for a right-to-left letter and returns its input untouched when there is none; otherwise
 * it splits at line feeds, reorders each line and joins the results.
 */
#include "engine/text/bidi.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <memory>

namespace Engine {

namespace {
icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// One line through the algorithm; nullopt-like empty result with `ok` false on failure.
bool ReorderLine(const icu::UnicodeString& line, icu::UnicodeString& out) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
  // The first strongly directional character sets the line's base direction, left to right when
  // there is none. The bidi object keeps pointing into line's buffer, so line must stay unchanged
  // until the reordered text is written.
  ubidi_setPara(bidi.get(), line.getBuffer(), line.length(), UBIDI_DEFAULT_LTR, nullptr, &status);
  if (U_FAILURE(status)) return false;
  int32_t capacity = line.length() * 2 + 1;
  UChar* buffer = out.getBuffer(capacity);
  int32_t length = ubidi_writeReordered(bidi.get(), buffer, capacity, UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS,
                                        &status);
  out.releaseBuffer(U_SUCCESS(status) ? length : 0);
  return U_SUCCESS(status);
}
}  // namespace

std::string Bidi::VisualOrder(std::string_view text) {
  if (!IsAnyCharacterRightToLeft(text)) return std::string(text);
  icu::UnicodeString source = FromUtf8(text);
  icu::UnicodeString result;
  int32_t start = 0;
  // Lines are reordered one by one: a line break ends a paragraph for the algorithm.
  while (start <= source.length()) {
    int32_t end = source.indexOf(u'\n', start);
    if (end < 0) end = source.length();
    icu::UnicodeString line(source, start, end - start);
    icu::UnicodeString visual;
    // One failing line gives up the whole text, so the result is never partly reordered.
    if (!ReorderLine(line, visual)) return std::string(text);
    result += visual;
    if (end < source.length()) result += u'\n';
    // For "a\n" start goes 0, 2, 3: the pass at 2 handles the empty last line and adds no second
    // break.
    start = end + 1;
  }
  std::string out;
  result.toUTF8String(out);
  return out;
}

bool Bidi::IsRightToLeft(char32_t codePoint) {
  UCharDirection direction = u_charDirection(static_cast<UChar32>(codePoint));
  // Arabic digits have a class of their own and do not count here.
  return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

bool Bidi::IsAnyCharacterRightToLeft(std::string_view text) {
  int32_t i = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  auto length = static_cast<int32_t>(text.size());
  while (i < length) {
    UChar32 c = 0;
    // Moves i past the character; malformed bytes give a negative c and are skipped.
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && IsRightToLeft(static_cast<char32_t>(c))) return true;
  }
  return false;
}

}  // namespace Engine
