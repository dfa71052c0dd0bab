#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace Engine {

class Object;

enum class LogKind { Info, Warning, Error, Exception };

// The engine's console log. Safe to call from any thread. Every entry is written to the process's
// output (information to standard output, the rest to standard error) unless echo is off, and raised
// through LogMessageReceived with its stack text.
class Console {
 public:
  // message, stack text, kind. Raised on the thread that logged.
  using MessageEvent = LockedEvent<const std::string&, const std::string&, LogKind>;

  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  // Logs an exception with the stack where it was made (our own exceptions) or where it was caught.
  static void LogException(const std::exception& exception, const Object* context = nullptr);
  static void LogException(std::exception_ptr exception, const Object* context = nullptr);

  static MessageEvent& LogMessageReceived();

  // Whether entries are also written to standard output and standard error.
  static void SetEcho(bool echo);
  static bool Echo();

 private:
  static void Write(std::string_view message, const std::string& stack, LogKind kind, const Object* context);
};

// Runs f, catching and logging what escapes it with kind Exception. This is what the engine does
// wherever it calls into components, routines and posted work, so one failure never ends the frame.
template <typename F>
void CallGuarded(F&& f, const Object* context = nullptr) noexcept {
  try {
    f();
  } catch (...) {
    Console::LogException(std::current_exception(), context);
  }
}

std::string_view ToString(LogKind kind);

}  // namespace Engine
