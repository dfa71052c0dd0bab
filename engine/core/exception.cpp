/*
 * Turns the calling thread's stack into readable text and stores it in an exception while that
 * exception is being constructed. Each raw frame line is demangled where possible and otherwise
 * kept as it came.
 */
#include "engine/core/exception.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Engine {

namespace {
// backtrace_symbols gives "binary(mangled+offset) [address]"; the demangled name is what a reader wants.
std::string DescribeFrame(const char* symbol) {
  std::string text(symbol);
  auto open = text.find('(');
  auto plus = text.find('+', open == std::string::npos ? 0 : open);
  // A frame without a symbol name, such as "game(+0x1f) [0x40]", has '+' right after '(' and is
  // returned unchanged.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
  std::string mangled = text.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                   std::free);
  if (status != 0 || !demangled) return text;
  return std::string(demangled.get()) + " (" + text.substr(0, open) + ")";
}
}  // namespace

std::string CaptureStackTrace(int skip) {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string text;
  if (!symbols) return text;
  // Frame 0 is this function itself, hence the 1; the Exception constructor passes 1 more to leave
  // itself out too.
  for (int i = 1 + skip; i < count; ++i) {
    text += DescribeFrame(symbols.get()[i]);
    text += '\n';
  }
  return text;
}

Exception::Exception(const std::string& message) : std::runtime_error(message), stackTrace_(CaptureStackTrace(1)) {}

}  // namespace Engine
