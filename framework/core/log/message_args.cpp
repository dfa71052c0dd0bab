/*
 * Stores a format with its arguments and turns them into text only in ToString, where argsCount
 * decides whether the inline array or the borrowed span is read.
 */
#include "framework/core/log/message_args.h"

namespace Velmora::FilteredLogger {

MessageArgs::MessageArgs(std::string_view f, Utility::FormatArgument a1) : format(f), args{a1, {}, {}}, argsCount(1) {}

MessageArgs::MessageArgs(std::string_view f, Utility::FormatArgument a1, Utility::FormatArgument a2)
    : format(f), args{a1, a2, {}}, argsCount(2) {}

MessageArgs::MessageArgs(std::string_view f, Utility::FormatArgument a1, Utility::FormatArgument a2,
                         Utility::FormatArgument a3)
    : format(f), args{a1, a2, a3}, argsCount(3) {}

// argsCount holds only the mark here; the number of arguments is the span's own size.
MessageArgs::MessageArgs(std::string_view f, std::span<const Utility::FormatArgument> p)
    : format(f), argsCount(kArgumentArray), parameters(p) {}

std::string MessageArgs::ToString() const {
  if (argsCount >= 1 && argsCount <= 3) {
    // Only the filled slots are passed on: with two arguments the span covers args[0] and args[1],
    // not the default third.
    return Utility::Format(format, std::span<const Utility::FormatArgument>(args.data(), static_cast<std::size_t>(argsCount)));
  }
  if (argsCount == kArgumentArray) return Utility::Format(format, parameters);
  return std::string(format);
}

}  // namespace Velmora::FilteredLogger
