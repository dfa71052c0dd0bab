/*
 * Converts between UTF-8 and UTF-16 so that text stored as bytes can be measured, cut, searched
 * and padded in UTF-16 units. DecodeUtf8 is the single reader of UTF-8 here: FromUtf8 and Length
 * both step through it, so a length always equals the number of units the conversion yields.
 * CodePointAt is its counterpart for UTF-16 and drives ToUtf8. Nothing is kept between calls.
 */
#include "framework/core/utility/utf16.h"

#include "engine/text/utf8.h"

namespace Velmora::Utility {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes one code point at `i`, advancing it; malformed sequences give U+FFFD for one byte so the
// rest of the text still decodes.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t value = 0;
  // The smallest value this sequence length may encode. The bytes C0 80 decode to 0, below 0x80,
  // so the overlong form is rejected, and each of its two bytes gives its own U+FFFD.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // The last continuation byte sits at i + extra, so this check keeps the loop below from reading
  // past the end of a truncated sequence.
  if (i + extra >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return value;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // For 0x1F600 the remainder is 0xF600: its top bits 0x3D give 0xD83D and its low ten bits
    // 0x200 give 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

std::u16string Padding(std::size_t count, char16_t fill) { return std::u16string(count, fill); }
}  // namespace

std::u16string Utf16::FromUtf8(std::string_view text) {
  std::u16string out;
  // The byte count is an upper bound, since no sequence yields more units than it has bytes.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) AppendUtf16(out, DecodeUtf8(text, i));
  return out;
}

void Utf16::AppendUtf8(std::string& out, char32_t cp) { ::Engine::Utf8::Append(out, cp); }

std::optional<char32_t> Utf16::CodePointAt(std::u16string_view text, std::size_t index) {
  if (index >= text.size()) return std::nullopt;
  char16_t unit = text[index];
  if (IsHighSurrogate(unit)) {
    if (index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
      return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[index + 1] - 0xDC00);
    }
    return std::nullopt;
  }
  if (IsLowSurrogate(unit)) return std::nullopt;
  return unit;
}

std::string Utf16::ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    auto cp = CodePointAt(text, i);
    AppendUtf8(out, cp.value_or(kReplacement));
    // Only a combined pair takes two units; a replaced lone surrogate takes one, so the unit after
    // it is still read.
    i += (cp && *cp >= 0x10000) ? 2 : 1;
  }
  return out;
}

std::size_t Utf16::Length(std::string_view text) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size();) length += DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
  return length;
}

std::string Utf16::Substring(std::string_view text, std::size_t start, std::size_t length) {
  std::u16string units = FromUtf8(text);
  // substr throws for a start beyond the end, so such a start is answered with empty text first.
  if (start >= units.size()) return {};
  return ToUtf8(std::u16string_view(units).substr(start, length));
}

std::optional<std::size_t> Utf16::IndexOf(std::string_view text, std::string_view value, std::size_t start) {
  std::u16string units = FromUtf8(text);
  // Both sides are searched as units, so "=" in "é=" is found at 1, although its byte offset is 2.
  std::size_t found = units.find(FromUtf8(value), start);
  if (found == std::u16string::npos) return std::nullopt;
  return found;
}

std::string Utf16::PadLeft(std::string_view text, std::size_t width, char16_t fill) {
  std::size_t length = Length(text);
  if (length >= width) return std::string(text);
  return ToUtf8(Padding(width - length, fill)) + std::string(text);
}

std::string Utf16::PadRight(std::string_view text, std::size_t width, char16_t fill) {
  std::size_t length = Length(text);
  if (length >= width) return std::string(text);
  return std::string(text) + ToUtf8(Padding(width - length, fill));
}

}  // namespace Velmora::Utility
