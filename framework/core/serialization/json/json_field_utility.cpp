/*
 * Checks JSON numbers and indents compact JSON, each in one pass over the characters without
 * building a tree.
 */
#include "framework/core/serialization/json/json_field_utility.h"

namespace Velmora::Serialization::Json {

namespace {
constexpr char kLineBreak = '\n';
constexpr char kIndent = '\t';

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

bool JsonFieldUtility::IsValidJsonNumber(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  if (i < n && text[i] == '-') ++i;
  if (i >= n) return false;
  if (text[i] == '0') {
    // A leading zero stands alone: for "012" the scan stops at the 1, and the final length check
    // rejects the text.
    ++i;
  } else if (text[i] >= '1' && text[i] <= '9') {
    while (i < n && IsDigit(text[i])) ++i;
  } else {
    return false;
  }
  if (i < n && text[i] == '.') {
    ++i;
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i >= n || !IsDigit(text[i])) return false;
    while (i < n && IsDigit(text[i])) ++i;
  }
  return i == n;
}

std::string JsonFieldUtility::PrettyPrintJson(std::string_view compact) {
  std::string out;
  out.reserve(compact.size() * 2);
  int indent = 0;
  bool inString = false;
  std::size_t backslashes = 0;
  auto newLine = [&] {
    out += kLineBreak;
    // Clamped at zero, because a surplus closing bracket would make the indent negative and the
    // cast would turn it into a huge count.
    out.append(static_cast<std::size_t>(indent > 0 ? indent : 0), kIndent);
  };
  for (char c : compact) {
    if (inString) {
      out += c;
      // A quote ends the string only after an even run of backslashes: one backslash escapes the
      // quote, while two are an escaped backslash followed by a real closing quote.
      if (c == '"' && backslashes % 2 == 0) inString = false;
      backslashes = c == '\\' ? backslashes + 1 : 0;
      continue;
    }
    switch (c) {
      case '"':
        out += c;
        inString = true;
        backslashes = 0;
        break;
      case '{':
      case '[':
        out += c;
        ++indent;
        // An empty object is broken up too: "{}" becomes "{", a line with one tab, then "}".
        newLine();
        break;
      case '}':
      case ']':
        --indent;
        newLine();
        out += c;
        break;
      case ',':
        out += c;
        newLine();
        break;
      case ':':
        out += c;
        out += ' ';
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace Velmora::Serialization::Json
