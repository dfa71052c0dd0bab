#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/utility/format.h"

namespace Velmora::FilteredLogger {

// A composite format and its arguments, carried unformatted so that a message no output accepts
// is never formatted. Borrows the format and the arguments: it lives for one logging call.
struct MessageArgs {
  static constexpr std::int16_t kArgumentArray = 32767;

  std::string_view format;
  std::array<Utility::FormatArgument, 3> args{};
  std::int16_t argsCount = 0;
  std::span<const Utility::FormatArgument> parameters;

  MessageArgs(std::string_view format, Utility::FormatArgument arg1);
  MessageArgs(std::string_view format, Utility::FormatArgument arg1, Utility::FormatArgument arg2);
  MessageArgs(std::string_view format, Utility::FormatArgument arg1, Utility::FormatArgument arg2,
              Utility::FormatArgument arg3);
  MessageArgs(std::string_view format, std::span<const Utility::FormatArgument> parameters);

  // The formatted text; a count other than 1, 2, 3 or the array mark gives the format unchanged.
  std::string ToString() const;
};

}  // namespace Velmora::FilteredLogger
