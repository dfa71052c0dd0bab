#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tallwick::Zestplay::Utils {

// Numbers in parameters, property lists and remote values are read in the invariant form, never
// through the C locale: surrounding white space and a leading sign allowed.

// A decimal 32-bit integer; none for anything else (a fraction, an overflow, trailing text).
std::optional<std::int32_t> ParseInt32(std::string_view text);
// A real number with "." as its decimal point, "," as an optional thousands separator, and an
// optional exponent; none for anything else.
std::optional<double> ParseReal(std::string_view text);
// The shortest invariant text that reads back as the same double.
std::string FormatReal(double value);

}  // namespace Tallwick::Zestplay::Utils
