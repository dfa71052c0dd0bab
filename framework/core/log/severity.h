#pragma once

#include <cstdint>

namespace Velmora::FilteredLogger {

// A message's kind, and as a mask the kinds a filter lets through.
enum class Severity : std::uint32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };

// The mask of a filter that was never narrowed: every bit, so kinds added later pass too.
inline constexpr Severity kEverySeverity = static_cast<Severity>(0x7FFFFFFFu);

constexpr Severity operator|(Severity a, Severity b) {
  return static_cast<Severity>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr Severity operator&(Severity a, Severity b) {
  return static_cast<Severity>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// Whether the mask lets a message of this severity through.
constexpr bool Passes(Severity mask, Severity severity) { return (mask & severity) != Severity::None; }

}  // namespace Velmora::FilteredLogger
