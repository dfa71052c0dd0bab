/*
 * Turns text into numbers and back with std::from_chars and std::to_chars, which take no notice of
 * the C locale. Both parsers trim, drop a plus sign, convert, and then insist that the whole text
 * was used, so a partly readable value gives none. ParseReal first copies the text without its
 * commas. Nothing is shared between calls.
 */
#include "sdk/ads/utils/invariant_number.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace Tallwick::Zestplay::Utils {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  text = Trimmed(text);
  // from_chars refuses a leading plus, so it is removed here; "+-5" keeps its plus and therefore
  // fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Reading "12x" stops at the x, short of the end, and gives none.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseReal(std::string_view text) {
  text = Trimmed(text);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  // Group separators belong to the integer part only: "1,500.5", not "1.5,00".
  std::string digits;
  digits.reserve(text.size());
  bool inIntegerPart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' || c == 'e' || c == 'E') inIntegerPart = false;
    if (c == ',') {
      // "1,500.5" goes on as "1500.5", while ",5", "1,,5" and "1e1,0" give none.
      const bool between = inIntegerPart && i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                           i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
      if (!between) return std::nullopt;
      continue;
    }
    digits += c;
  }
  if (digits.empty()) return std::nullopt;
  double value = 0.0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars accepts "inf" and "nan" for a double, hence the finite test.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatReal(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace Tallwick::Zestplay::Utils
