/*
 * Fills templates such as "{0,-8:F1}" with text made from typed arguments. Format scans the
 * template once, asks the argument of each item for its text through ToString, and pads the
 * result. Numbers are turned into a Decimal, a digit string with a decimal exponent, so rounding
 * and layout work on decimal digits; hexadecimal works on the raw bits instead. FormatNumber sends
 * a letter with an optional precision to the standard forms and other specifiers to Custom.
 * Malformed templates, indexes out of range and unsupported letters throw FormatError. No state is
 * kept between calls.
 */
#include "framework/core/utility/format.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "framework/core/utility/utf16.h"

namespace Velmora::Utility {

namespace {

constexpr std::string_view kInvalidFormat = "Input string was not in a correct format.";
constexpr std::string_view kIndexOutOfRange =
    "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.";
constexpr std::string_view kInvalidSpecifier = "Format specifier was invalid.";
constexpr std::string_view kCurrencySymbol = "\xC2\xA4";  // the invariant culture's generic sign
// Widths and indexes above this are refused, as the runtime refused them.
constexpr long kItemLimit = 1'000'000;
// Shortest round-trip text switches to exponent form at this many integer digits.
constexpr int kDoubleGeneralDigits = 15;
constexpr int kSingleGeneralDigits = 7;

[[noreturn]] void Fail(std::string_view message) { throw FormatError(std::string(message)); }

// Appends rather than inserting at the front: g++ 12 warns falsely on prefix inserts (-Wrestrict).
std::string Concat(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string out;
  out.reserve(a.size() + b.size() + c.size());
  out.append(a).append(b).append(c);
  return out;
}

// A decimal number as 0.d1d2d3... x 10^exponent; no leading or trailing zero digits, empty when zero.
struct Decimal {
  // Kept for zero as well, so -0.0 is negative with no digits. The code that writes a sign must
  // therefore test for zero too.
  bool negative = false;
  // 123.45 is "12345" with exponent 3, and 0.0012 is "12" with exponent -2.
  std::string digits;
  int exponent = 0;
  bool IsZero() const { return digits.empty(); }
};

void Trim(Decimal& d) {
  std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  // Each leading zero removed moves the point by one: "00120" with exponent 3 becomes "12" with
  // exponent 1, still 1.2. Trailing zeros carry no value in this form, so the exponent ignores
  // them.
  d.exponent -= static_cast<int>(first);
  d.digits.erase(0, first);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
}

Decimal FromUnsigned(std::uint64_t value, bool negative) {
  Decimal d;
  d.negative = negative;
  d.digits = std::to_string(value);
  // An integer has all its digits before the point: 1200 starts as "1200" with exponent 4 and is
  // trimmed to "12" with the same exponent.
  d.exponent = static_cast<int>(d.digits.size());
  Trim(d);
  return d;
}

Decimal FromSigned(std::int64_t value) {
  // Negating as unsigned also works for the smallest 64-bit value, whose magnitude does not fit
  // the signed type.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return FromUnsigned(magnitude, value < 0);
}

// The shortest digits that read back as the same value.
template <typename F>
Decimal FromFloating(F value) {
  Decimal d;
  d.negative = std::signbit(value);
  char buffer[64];
  // The value must be finite, since the parsing below relies on an exponent part. Without a
  // precision, to_chars writes the fewest digits that read back exactly: 1234.5 gives
  // "1.2345e+03".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') d.digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exponentText = text.substr(e + 1);
  // from_chars accepts a minus sign but not a plus sign.
  if (!exponentText.empty() && exponentText[0] == '+') exponentText.remove_prefix(1);
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
  // Scientific text has one digit before the point and Decimal has none, hence one more:
  // "1.2345e+03" becomes "12345" with exponent 4.
  d.exponent = exponent + 1;
  Trim(d);
  return d;
}

// Keeps `count` leading digits, rounding half away from zero.
void RoundDigits(Decimal& d, int count) {
  // A negative count means that the first digit lies beyond the place next to the last one kept,
  // so the value is under half a unit and becomes zero: 0.06 with no decimals has count -1.
  if (count < 0) {
    d.digits.clear();
    Trim(d);
    return;
  }
  if (static_cast<std::size_t>(count) >= d.digits.size()) return;
  // The decision rests on the decimal digits, not the binary value: 2.675 kept to three digits is
  // "2675" and gives 2.68. A count of zero can still round up, as 0.6 does to 1.
  bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
  d.digits.resize(static_cast<std::size_t>(count));
  if (up) {
    int i = count - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
    // All the kept digits were nines: 9.99 to two digits turns "99" into "00", and the new leading
    // 1 with the raised exponent makes 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  Trim(d);
}

char DigitAt(const Decimal& d, int index) {
  // Places outside the stored digits are zeros, which restores what Trim removed. For 0.05, with
  // exponent -1, the first decimal asks for index -1 and gets '0', and the second gets '5'.
  if (index < 0 || static_cast<std::size_t>(index) >= d.digits.size()) return '0';
  return d.digits[static_cast<std::size_t>(index)];
}

std::string Group(const std::string& integer) {
  std::string out;
  std::size_t n = integer.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes where the number of digits still to come is a multiple of three: in "1234567"
    // before the 2 and the 5. The test on i keeps "123" from starting with one.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(integer[i]);
  }
  return out;
}

std::string IntegerDigits(const Decimal& d, int minimum) {
  std::string integer;
  // A value below one has an exponent of zero or less and gives no digits here, so callers that
  // want "0" pass a minimum of 1.
  for (int i = 0; i < d.exponent; ++i) integer.push_back(DigitAt(d, i));
  if (static_cast<int>(integer.size()) < minimum) {
    return Concat(std::string(static_cast<std::size_t>(minimum) - integer.size(), '0'), integer);
  }
  return integer;
}

// Fixed point with `decimals` places, optionally grouped; the sign is left to the caller.
std::string FixedBody(Decimal d, int decimals, bool grouped) {
  // The digits to keep are those before the point plus the decimals: 1234.567 with two decimals
  // keeps 4 + 2 and gives 1234.57. Rounding may raise the exponent, so the lines below read it
  // afterwards.
  RoundDigits(d, d.exponent + decimals);
  std::string integer = IntegerDigits(d, 1);
  std::string out = grouped ? Group(integer) : integer;
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.exponent + i));
  }
  return out;
}

bool RoundsToZero(Decimal d, int decimals) {
  RoundDigits(d, d.exponent + decimals);
  return d.IsZero();
}

std::string ExponentText(int exponent, int minimumDigits, char letter, bool plusSign) {
  std::string out(1, letter);
  if (exponent < 0) {
    out.push_back('-');
  } else if (plusSign) {
    out.push_back('+');
  }
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < minimumDigits) digits.insert(0, static_cast<std::size_t>(minimumDigits) - digits.size(), '0');
  return out + digits;
}

std::string Scientific(Decimal d, int decimals, char letter) {
  // One digit stands before the point, so two decimals keep three digits: 12345 becomes
  // "1.23E+004".
  RoundDigits(d, decimals + 1);
  std::string out(1, DigitAt(d, 0));
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 1; i <= decimals; ++i) out.push_back(DigitAt(d, i));
  }
  // Zero is stored with exponent 0, so subtracting one would print it with an exponent of -1.
  int exponent = d.IsZero() ? 0 : d.exponent - 1;
  out += ExponentText(exponent, 3, letter, true);
  return Concat(d.negative && !d.IsZero() ? "-" : "", out);
}

// "G": the shortest of fixed and exponent form; `threshold` integer digits switch to exponent form.
std::string General(Decimal d, int precision, int threshold, char letter) {
  if (precision > 0) RoundDigits(d, precision);
  std::string sign = d.negative && !d.IsZero() ? "-" : "";
  if (d.IsZero()) return "0";
  int exponent = d.exponent - 1;
  // A given precision serves both as the number of digits kept and as the switching point: 123456
  // with "G3" becomes "1.23E+05".
  int limit = precision > 0 ? precision : threshold;
  std::string out;
  // The lower bound keeps 0.0001 in fixed form and writes 0.00001 as "1E-05".
  if (exponent >= limit || exponent < -4) {
    out.push_back(d.digits[0]);
    // The second argument is a start position, so this appends the digits after the first one.
    if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
    out += ExponentText(exponent, 2, letter, true);
  } else if (d.exponent <= 0) {
    out = Concat("0.", std::string(static_cast<std::size_t>(-d.exponent), '0'), d.digits);
  } else {
    out = IntegerDigits(d, 1);
    if (static_cast<int>(d.digits.size()) > d.exponent) out.append(".").append(d.digits, static_cast<std::size_t>(d.exponent));
  }
  return Concat(sign, out);
}

struct Standard {
  char letter;
  // Absent differs from zero: "F" falls back to two decimals, while "F0" asks for none.
  std::optional<int> precision;
};

// A nullopt is no error: it sends the specifier to Custom. "F2" gives the letter F with precision
// 2, while "F2x" is read as a picture.
std::optional<Standard> ParseStandard(std::string_view spec) {
  if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return std::nullopt;
  Standard standard{spec[0], std::nullopt};
  if (spec.size() == 1) return standard;
  // At most nine digits may follow the letter, so the precision fits an int.
  if (spec.size() > 10) return std::nullopt;
  int precision = 0;
  for (char c : spec.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    precision = precision * 10 + (c - '0');
  }
  standard.precision = precision;
  return standard;
}

// A custom picture such as "0.00", "#,##0", "00" or "0.#%" ('0' a digit always shown, '#' one shown
// when significant, ',' between digits for groups, '%' for hundredths, quotes and '\' for literal
// text, ';' between the positive, negative and zero sections). Text between the digit placeholders
// is not kept.
std::string Custom(Decimal value, std::string_view spec) {
  // This first pass looks just for section breaks, so it has to skip quoted and escaped text,
  // where ';' is literal.
  std::vector<std::string_view> sections;
  bool quoted = false;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < spec.size(); ++i) {
    char c = spec[i];
    if (quoted) {
      if (c == quote) quoted = false;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quoted = true, quote = c;
    } else if (c == ';') {
      sections.push_back(spec.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(spec.substr(start));

  std::string_view section = sections[0];
  bool writeSign = true;
  // The negative section brings its own marks, so no sign is added: -1.5 with "0.0;(0.0)" gives
  // "(1.5)". If that section is empty, the first one is used with a minus sign.
  if (value.negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    writeSign = false;
  }

  std::string prefix, suffix;
  int integerPlaceholders = 0, minimumInteger = 0, maximumFraction = 0, minimumFraction = 0;
  bool seenPoint = false, seenDigit = false, grouped = false, percent = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    // Text before the first digit placeholder goes ahead of the number, and text after it goes
    // behind.
    std::string& literal = seenDigit ? suffix : prefix;
    switch (c) {
      case '0':
      case '#':
        if (!suffix.empty() && seenDigit) literal.clear();
        seenDigit = true;
        if (seenPoint) {
          ++maximumFraction;
          // The last '0' fixes how many decimals are always shown: "0.0#" shows one to two, and
          // "0.0#0" shows three.
          if (c == '0') minimumFraction = maximumFraction;
        } else {
          ++integerPlaceholders;
          // Counting starts at the first '0' and takes in each integer placeholder after it, so
          // "#,##0" needs one digit and "#00" needs two.
          if (c == '0' && minimumInteger == 0) minimumInteger = 1;
          else if (minimumInteger > 0) ++minimumInteger;
        }
        break;
      case '.':
        seenPoint = true;
        break;
      case ',':
        if (seenDigit && !seenPoint) grouped = true;
        break;
      case '%':
        percent = true;
        literal.push_back('%');
        break;
      case '\\':
        if (i + 1 < section.size()) literal.push_back(section[++i]);
        break;
      case '\'':
      case '"': {
        std::size_t end = section.find(c, i + 1);
        // A quote that is never closed runs to the end of the section.
        if (end == std::string_view::npos) end = section.size();
        literal.append(section.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      default:
        literal.push_back(c);
    }
  }
  // Without a digit placeholder the number has no place to go, and the result is the literal text
  // alone.
  if (!seenDigit) return prefix;

  // Raising the exponent by two multiplies by 100: 0.125 with "0.#%" becomes "12.5%". Zero must
  // keep exponent 0.
  if (percent && !value.IsZero()) value.exponent += 2;
  RoundDigits(value, value.exponent + maximumFraction);
  // Tested after rounding, so 0.001 under "0.00;-0.00;none" uses the third section. That section
  // contains no break of its own, so the recursion goes one level deep.
  if (value.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    return Custom(Decimal{}, sections[2]);
  }
  std::string integer;
  // Without a '0' in the integer part nothing is put before the point: 0.5 with "#.##" gives ".5".
  for (int i = 0; i < value.exponent; ++i) integer.push_back(DigitAt(value, i));
  if (static_cast<int>(integer.size()) < minimumInteger) integer.insert(0, static_cast<std::size_t>(minimumInteger) - integer.size(), '0');
  std::string fraction;
  // The decimals are built to the full length first and then lose the zeros past the minimum: 1.5
  // with "0.0##" goes from "500" to "5".
  for (int i = 0; i < maximumFraction; ++i) fraction.push_back(DigitAt(value, value.exponent + i));
  while (static_cast<int>(fraction.size()) > minimumFraction && fraction.back() == '0') fraction.pop_back();

  // The sign comes before the literal prefix, so -5 with "$0" gives "-$5".
  std::string out = Concat(writeSign && value.negative && !value.IsZero() ? "-" : "", prefix, grouped ? Group(integer) : integer);
  if (!fraction.empty()) out += "." + fraction;
  out += suffix;
  return out;
}

// The origin of a number decides when "G" switches to exponent form, and "D" accepts integers
// only.
enum class Source { Integer, Single, Double };

std::string FormatNumber(const Decimal& value, Source source, std::string_view spec) {
  std::optional<Standard> standard = ParseStandard(spec);
  if (!standard) return Custom(value, spec);
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(standard->letter)));
  bool lower = standard->letter != letter;
  std::optional<int> precision = standard->precision;
  std::string sign = value.negative ? "-" : "";
  switch (letter) {
    case 'F':
    case 'N': {
      int decimals = precision.value_or(2);
      // Without this, -0.001 under "F2" would print as "-0.00".
      if (RoundsToZero(value, decimals)) sign.clear();
      return Concat(sign, FixedBody(value, decimals, letter == 'N'));
    }
    case 'P': {
      int decimals = precision.value_or(2);
      Decimal scaled = value;
      if (!scaled.IsZero()) scaled.exponent += 2;
      if (RoundsToZero(scaled, decimals)) sign.clear();
      return Concat(sign, FixedBody(scaled, decimals, true), " %");
    }
    case 'C': {
      int decimals = precision.value_or(2);
      std::string body = Concat(kCurrencySymbol, FixedBody(value, decimals, true));
      // Negative amounts stand in brackets instead of taking a minus sign, unless they round to
      // zero.
      if (value.negative && !RoundsToZero(value, decimals)) return Concat("(", body, ")");
      return body;
    }
    case 'E':
      return Scientific(value, precision.value_or(6), lower ? 'e' : 'E');
    case 'G':
    case 'R': {
      // A 64-bit integer has at most 20 digits and cannot reach its limit, so it keeps fixed form
      // unless a precision is given.
      int threshold = source == Source::Single ? kSingleGeneralDigits : source == Source::Double ? kDoubleGeneralDigits : 1 << 30;
      return General(value, letter == 'R' ? 0 : precision.value_or(0), threshold, lower ? 'e' : 'E');
    }
    case 'D': {
      if (source != Source::Integer) Fail(kInvalidSpecifier);
      // Padding covers the digits alone and the sign is added later: -42 with "D5" gives "-00042".
      std::string digits = IntegerDigits(value, std::max(1, precision.value_or(1)));
      return Concat(value.negative && !value.IsZero() ? "-" : "", digits);
    }
    default:
      Fail(kInvalidSpecifier);
  }
}

std::string Hex(std::uint64_t bits, int width, std::optional<int> precision, bool lower) {
  // Cuts off the sign extension, so -1 with width 8 gives "FF" instead of sixteen digits. Width 64
  // skips the mask because shifting by the full width is undefined.
  if (width < 64) bits &= (std::uint64_t{1} << width) - 1;
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, bits, 16);
  std::string out(buffer, result.ptr);
  if (!lower) {
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // The precision is a minimum: 255 with "X4" gives "00FF", and longer text is not cut.
  int minimum = precision.value_or(0);
  if (static_cast<int>(out.size()) < minimum) out.insert(0, static_cast<std::size_t>(minimum) - out.size(), '0');
  return out;
}

bool IsHex(std::string_view spec, std::optional<Standard>& standard) {
  standard = ParseStandard(spec);
  return standard && (standard->letter == 'X' || standard->letter == 'x');
}

std::string Floating(double value, Source source, std::string_view spec) {
  // NaN and infinity have no digits for FromFloating to parse, so they are answered first,
  // whatever the specifier.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // A single must be narrowed before its shortest digits are sought: 0.1f gives "0.1", while the
  // same value as a double would give 0.10000000149011612.
  Decimal d = source == Source::Single ? FromFloating(static_cast<float>(value)) : FromFloating(value);
  // An empty specifier would otherwise be taken as a picture without placeholders and print
  // nothing.
  if (spec.empty()) spec = "G";
  std::optional<Standard> standard;
  if (IsHex(spec, standard)) Fail(kInvalidSpecifier);
  return FormatNumber(d, source, spec);
}

}  // namespace

std::string FormatArgument::ToString(std::string_view spec) const {
  std::optional<Standard> standard;
  switch (kind_) {
    case Kind::Null:
      return {};
    case Kind::Bool:
      return unsigned_ != 0 ? "True" : "False";
    case Kind::Character: {
      std::string out;
      Utf16::AppendUtf8(out, static_cast<char32_t>(unsigned_));
      return out;
    }
    case Kind::Signed:
      // Hexadecimal shows the two's complement bits, so it branches off before the value is split
      // into sign and magnitude.
      if (IsHex(spec, standard)) return Hex(static_cast<std::uint64_t>(signed_), bits_, standard->precision, standard->letter == 'x');
      return FormatNumber(FromSigned(signed_), Source::Integer, spec.empty() ? "G" : spec);
    case Kind::Unsigned:
      if (IsHex(spec, standard)) return Hex(unsigned_, bits_, standard->precision, standard->letter == 'x');
      return FormatNumber(FromUnsigned(unsigned_, false), Source::Integer, spec.empty() ? "G" : spec);
    case Kind::Single:
      return Floating(double_, Source::Single, spec);
    case Kind::Double:
      return Floating(double_, Source::Double, spec);
    // As with null, bool, character and object values, the specifier has no effect here.
    case Kind::Text:
      return std::string(text_);
    case Kind::Object:
      return toString_(object_);
  }
  return {};
}

std::string FormatValue(const FormatArgument& value, std::string_view spec) { return value.ToString(spec); }

std::string Format(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string out;
  out.reserve(format.size() + 16 * arguments.size());
  const std::size_t n = format.size();
  auto readNumber = [&](std::size_t& i) -> long {
    // At least one digit is required, so "{}" and "{ 0}" are refused.
    if (i >= n || format[i] < '0' || format[i] > '9') Fail(kInvalidFormat);
    long value = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i++] - '0');
      // Checking after each digit keeps the value below ten million, so it cannot overflow a long.
      if (value >= kItemLimit) Fail(kInvalidFormat);
    }
    return value;
  };
  auto skipSpaces = [&](std::size_t& i) {
    while (i < n && format[i] == ' ') ++i;
  };

  for (std::size_t i = 0; i < n;) {
    char c = format[i];
    // A closing brace in plain text must be doubled: "{{0}}" prints "{0}", while a lone "}" is an
    // error.
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      Fail(kInvalidFormat);
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // "{0,-8:F1}" is read as index 0, left alignment, width 8 and specifier "F1". Spaces are
    // allowed after the index and around the width.
    ++i;
    long index = readNumber(i);
    skipSpaces(i);
    long width = 0;
    bool leftAligned = false;
    if (i < n && format[i] == ',') {
      ++i;
      skipSpaces(i);
      if (i < n && format[i] == '-') {
        leftAligned = true;
        ++i;
      }
      width = readNumber(i);
      skipSpaces(i);
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      std::size_t begin = ++i;
      // The specifier ends at the first closing brace and keeps any spaces, so it cannot contain a
      // brace itself.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') Fail(kInvalidFormat);
        ++i;
      }
      spec = format.substr(begin, i - begin);
    }
    if (i >= n || format[i] != '}') Fail(kInvalidFormat);
    ++i;
    // Checked once the item is read to its end, so a malformed item is reported as such even if
    // its index is also too large.
    if (index >= static_cast<long>(arguments.size())) Fail(kIndexOutOfRange);
    std::string text = arguments[static_cast<std::size_t>(index)].ToString(spec);
    auto w = static_cast<std::size_t>(width);
    out += leftAligned ? Utf16::PadRight(text, w) : Utf16::PadLeft(text, w);
  }
  return out;
}

}  // namespace Velmora::Utility
