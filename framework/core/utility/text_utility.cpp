/*
 * Changes the case of displayed text for a culture and tells whether text holds right-to-left
 * characters. ToCase picks the conversion, and sentence case is built here by trimming, splitting
 * at a delimiter and recasing each part. Text arrives and leaves as UTF-8, and the helpers turn it
 * into code points where single characters matter. The direction checks all end in one search of a
 * fixed table.
 */
#include "framework/core/utility/text_utility.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/text/culture.h"
#include "engine/text/text_case.h"
#include "framework/core/utility/utf16.h"

namespace Velmora::Utility {

namespace {
constexpr const char* kUnsupportedFormat = "Unsupported TextCaseFormat (Parameter 'format')";

// Both ends belong to the range, so a single code point has first equal to last.
struct Range {
  char32_t first, last;
};
// Strong right-to-left and Arabic-letter code points, plus the right-to-left mark. Kept as a fixed
// table rather than asked of the Unicode data so the answer for each code point never changes with
// the library's version.
constexpr Range kRightToLeft[] = {
    {0x05BE, 0x05BE},   {0x05C0, 0x05C0},   {0x05C3, 0x05C3},   {0x05C6, 0x05C6},   {0x05D0, 0x05EA},
    {0x05F0, 0x05F4},   {0x0608, 0x0608},   {0x060B, 0x060B},   {0x060D, 0x060D},   {0x061B, 0x061B},
    {0x061E, 0x064A},   {0x066D, 0x066F},   {0x0671, 0x06D5},   {0x06E5, 0x06E6},   {0x06EE, 0x06EF},
    {0x06FA, 0x070D},   {0x0710, 0x0710},   {0x0712, 0x072F},   {0x074D, 0x07A5},   {0x07B1, 0x07B1},
    {0x07C0, 0x07EA},   {0x07F4, 0x07F5},   {0x07FA, 0x07FA},   {0x0800, 0x0815},   {0x081A, 0x081A},
    {0x0824, 0x0824},   {0x0828, 0x0828},   {0x0830, 0x083E},   {0x0840, 0x0858},   {0x085E, 0x085E},
    {0x200F, 0x200F},   {0xFB1D, 0xFB1D},   {0xFB1F, 0xFB28},   {0xFB2A, 0xFB36},   {0xFB38, 0xFB3C},
    {0xFB3E, 0xFB3E},   {0xFB40, 0xFB41},   {0xFB43, 0xFB44},   {0xFB46, 0xFBC1},   {0xFBD3, 0xFD3D},
    {0xFD50, 0xFD8F},   {0xFD92, 0xFDC7},   {0xFDF0, 0xFDFC},   {0xFE70, 0xFE74},   {0xFE76, 0xFEFC},
    {0x10800, 0x10805}, {0x10808, 0x10808}, {0x1080A, 0x10835}, {0x10837, 0x10838}, {0x1083C, 0x1083C},
    {0x1083F, 0x10855}, {0x10857, 0x1085F}, {0x10900, 0x1091B}, {0x10920, 0x10939}, {0x1093F, 0x1093F},
    {0x10A00, 0x10A00}, {0x10A10, 0x10A13}, {0x10A15, 0x10A17}, {0x10A19, 0x10A33}, {0x10A40, 0x10A47},
    {0x10A50, 0x10A58}, {0x10A60, 0x10A7F}, {0x10B00, 0x10B35}, {0x10B40, 0x10B55}, {0x10B58, 0x10B72},
    {0x10B78, 0x10B7F},
};

// Without a culture from the caller, the engine's current one is used.
std::string CultureOf(TextUtility::CultureName culture) {
  return culture ? std::string(*culture) : ::Engine::Culture::Current();
}

// Includes the no-break spaces U+00A0 and U+202F, so trimming removes them as well.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::vector<char32_t> CodePoints(std::string_view text) {
  std::u16string units = Utf16::FromUtf8(text);
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < units.size();) {
    // A unit that yields no code point becomes U+FFFD and the walk moves on by one, so the loop
    // always ends. Code points from U+10000 up take two UTF-16 units, hence the step of 2.
    char32_t cp = Utf16::CodePointAt(units, i).value_or(0xFFFD);
    out.push_back(cp);
    i += cp >= 0x10000 ? 2 : 1;
  }
  return out;
}

// Encodes the points from "from" up to but not including "to"; equal bounds give an empty string.
std::string Encode(const std::vector<char32_t>& points, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) Utf16::AppendUtf8(out, points[i]);
  return out;
}

std::string Trim(std::string_view text) {
  std::vector<char32_t> points = CodePoints(text);
  std::size_t begin = 0, end = points.size();
  while (begin < end && IsWhiteSpace(points[begin])) ++begin;
  while (end > begin && IsWhiteSpace(points[end - 1])) --end;
  return Encode(points, begin, end);
}

// Leading white space kept, the first other character raised, the rest lowered. Empty when the
// part is white space only.
std::string SentencePart(std::string_view part, const std::string& culture) {
  std::vector<char32_t> points = CodePoints(part);
  std::size_t first = 0;
  while (first < points.size() && IsWhiteSpace(points[first])) ++first;
  if (first == points.size()) return {};
  return Encode(points, 0, first) + ::Engine::TextCase::ToUpper(Encode(points, first, first + 1), culture) +
         ::Engine::TextCase::ToLower(Encode(points, first + 1, points.size()), culture);
}
}  // namespace

bool TextUtility::IsRightToLeft(char32_t cp) {
  // The bounds are the first and last code points of the table, so Latin text, for example, is
  // answered without a search.
  if (cp < 0x05BE || cp > 0x10B7F) return false;
  // Finds the first range that starts after cp, which leaves the range before it as the only
  // candidate. For U+05EB that is U+05D0 to U+05EA, whose end is too low, so the answer is false.
  // The table must stay sorted and free of overlaps for this to hold.
  auto it = std::upper_bound(std::begin(kRightToLeft), std::end(kRightToLeft), cp,
                             [](char32_t value, const Range& range) { return value < range.first; });
  if (it == std::begin(kRightToLeft)) return false;
  --it;
  return cp <= it->last;
}

std::string TextUtility::ToCase(std::string_view text, TextCaseFormat format, CultureName culture) {
  switch (format) {
    case TextCaseFormat::Raw: return std::string(text);
    case TextCaseFormat::UpperCase: return ::Engine::TextCase::ToUpper(text, CultureOf(culture));
    case TextCaseFormat::LowerCase: return ::Engine::TextCase::ToLower(text, CultureOf(culture));
    case TextCaseFormat::SentenceCase: return ToSentenceCase(text, ".", culture);
    case TextCaseFormat::TitleCase: return ToTitleCase(text, culture);
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  throw std::invalid_argument(kUnsupportedFormat);
}

// Recases each part between delimiters on its own: " hello. WORLD. " with "." is trimmed, split
// into "hello" and " WORLD", and joined as "Hello. World.". Text of white space only comes back
// empty, while an empty delimiter returns the text unchanged, untrimmed.
std::string TextUtility::ToSentenceCase(std::string_view text, std::string_view delimiter, CultureName culture) {
  if (text.empty() || delimiter.empty()) return std::string(text);
  const std::string name = CultureOf(culture);
  std::string trimmed = Trim(text);
  std::vector<std::string_view> parts;
  // The parts are views into trimmed, which must therefore stay alive and unchanged until the
  // output is built.
  std::string_view rest = trimmed;
  for (std::size_t at; (at = rest.find(delimiter)) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + delimiter.size());
  }
  parts.push_back(rest);
  bool endsWithDelimiter = trimmed.size() >= delimiter.size() && trimmed.ends_with(delimiter);
  // "a.b." splits into "a", "b" and an empty text. Dropping the last one lets the loop below put a
  // delimiter after each remaining part without adding an extra one.
  if (endsWithDelimiter) parts.pop_back();

  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // A part of white space only turns into nothing but keeps its delimiter, so "a. .b" becomes
    // "A..B".
    out += SentencePart(parts[i], name);
    if (endsWithDelimiter || i + 1 < parts.size()) out += delimiter;
  }
  return out;
}

std::string TextUtility::ToTitleCase(std::string_view text, CultureName culture) {
  const std::string name = CultureOf(culture);
  // Lowered first, so "HELLO" reaches CapitalizeWords as "hello".
  return ::Engine::TextCase::CapitalizeWords(::Engine::TextCase::ToLower(text, name), name);
}

std::string TextUtility::GetNonWrappedVisualStringFromBdiString(std::string_view text, bool, TextCaseFormat format,
                                                                CultureName culture) {
  // The result is exactly that of ToCase; the unnamed bool has no influence on it.
  return ToCase(text, format, culture);
}

bool TextUtility::IsAnyCharacterRightToLeft(std::string_view text) {
  // UTF-8 cannot carry an unpaired surrogate (bad bytes decode as U+FFFD), so the walk cannot fail.
  for (char32_t cp : CodePoints(text)) {
    if (IsRightToLeft(cp)) return true;
  }
  return false;
}

// The position counts UTF-16 units, not bytes or characters: after one character above U+FFFF the
// next one is at 2. Where no code point can be read, the answer is false.
bool TextUtility::IsCharacterRAndAlCat(std::string_view text, std::size_t position) {
  std::u16string units = Utf16::FromUtf8(text);
  auto cp = Utf16::CodePointAt(units, position);
  return cp && IsRightToLeft(*cp);
}

}  // namespace Velmora::Utility
