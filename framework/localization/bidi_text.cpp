/*
 * Turns logical text into display order, one paragraph at a time: normalize, shape Arabic letters,
 * reorder. The two mapping tables are shared static state that the setters replace whole, and
 * Normalize reads them on each call, so they should be set before the first conversion that needs
 * them.
 */
#include "framework/localization/bidi_text.h"

#include <algorithm>

#include "engine/text/arabic_shaping.h"
#include "engine/text/bidi.h"
#include "framework/core/utility/utf16.h"

namespace Velmora::Localization {

namespace {

// A table whose decompositions name each other must not send the conversion round in circles.
constexpr int kMaxDecompositionDepth = 8;

// Keys and composed results are single UTF-16 units, so a character beyond U+FFFF can only appear
// inside a sequence.
struct Tables {
  std::map<char16_t, std::u16string> decomposition;
  std::map<std::u16string, char16_t> composition;
  std::size_t longestComposition = 0;
};

Tables& State() {
  static Tables tables;
  return tables;
}

// Expands recursively, and a unit at the depth limit is written as it stands. With A mapped to B
// and B to A, the unit A passes eight lookups and comes out as A.
void Decompose(char16_t unit, std::u16string& out, int depth) {
  const auto& table = State().decomposition;
  auto entry = depth < kMaxDecompositionDepth ? table.find(unit) : table.end();
  if (entry == table.end()) {
    out += unit;
    return;
  }
  for (char16_t part : entry->second) Decompose(part, out, depth + 1);
}

std::string NormalizedParagraph(std::string_view paragraph) {
  if (State().decomposition.empty() && State().composition.empty()) return std::string(paragraph);
  return Utility::Utf16::ToUtf8(BidiText::Normalize(Utility::Utf16::FromUtf8(paragraph)));
}

}  // namespace

void BidiText::SetDecompositionMapping(std::map<char16_t, std::u16string> mapping) {
  State().decomposition = std::move(mapping);
}

void BidiText::SetCompositionMapping(std::map<std::u16string, char16_t> mapping) {
  Tables& tables = State();
  tables.composition = std::move(mapping);
  // Recounted from zero, so a new table with shorter sequences also shortens the search in
  // Normalize.
  tables.longestComposition = 0;
  for (const auto& [sequence, character] : tables.composition) {
    tables.longestComposition = std::max(tables.longestComposition, sequence.size());
  }
}

const std::map<char16_t, std::u16string>& BidiText::DecompositionMapping() { return State().decomposition; }
const std::map<std::u16string, char16_t>& BidiText::CompositionMapping() { return State().composition; }

void BidiText::BuildTables() { (void)::Engine::Bidi::IsRightToLeft(U' '); }

std::u16string BidiText::Normalize(std::u16string_view text) {
  std::u16string decomposed;
  for (char16_t unit : text) Decompose(unit, decomposed, 0);
  const Tables& tables = State();
  if (tables.composition.empty()) return decomposed;
  // A composed character may start a longer sequence in its turn ("U" + diaeresis, then + macron),
  // so it goes back into the input and is tried again.
  std::u16string composed;
  std::u16string rest = decomposed;
  std::size_t i = 0;
  while (i < rest.size()) {
    bool matched = false;
    for (std::size_t length = std::min(tables.longestComposition, rest.size() - i); length >= 1; --length) {
      auto entry = tables.composition.find(rest.substr(i, length));
      // A single unit that maps to itself would change nothing, so it is passed over.
      if (entry == tables.composition.end() || (length == 1 && entry->second == rest[i])) continue;
      rest.replace(i, length, 1, entry->second);
      // Only a match of several units is tried again, and it shortens the rest, so the loop ends.
      // A one-unit replacement is written out at once, so two units that map to each other cannot
      // cycle.
      matched = length > 1;
      break;
    }
    if (!matched) composed += rest[i++];
  }
  return composed;
}

std::string BidiText::LogicalToVisual(std::string_view text) {
  std::string result;
  std::size_t start = 0;
  while (true) {
    // A trailing line break leaves one last empty paragraph, so "ab\n" keeps its break.
    std::size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Shaping comes before reordering because a letter's form depends on its neighbours in logical
    // order.
    std::string shaped = ::Engine::ArabicShaping::ToPresentationForms(NormalizedParagraph(paragraph));
    result += ::Engine::Bidi::VisualOrder(shaped);
    if (end == std::string_view::npos) break;
    result += '\n';
    start = end + 1;
  }
  return result;
}

}  // namespace Velmora::Localization
