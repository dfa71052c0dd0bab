#pragma once

#include <exception>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/core/event.h"

namespace Engine {

class Object;
class LogFile;

enum class LogKind { Info, Warning, Error, Exception };

// The engine's console log. Safe to call from any thread. Every entry is written to the process's
// output (information to standard output, the rest to standard error) unless echo is off, to the
// log file when one is set, and raised through LogMessageReceived with its stack text.
//
// An entry's category is the folder of the source file that logged it ("engine.window" for
// engine/window/window.cpp); the log file shows it.
class Console {
 public:
  // message, stack text, kind. Raised on the thread that logged.
  using MessageEvent = LockedEvent<const std::string&, const std::string&, LogKind>;
  using Where = std::source_location;

  static void Info(std::string_view message, const Object* context = nullptr, Where where = Where::current());
  static void Warning(std::string_view message, const Object* context = nullptr, Where where = Where::current());
  static void Error(std::string_view message, const Object* context = nullptr, Where where = Where::current());
  // Logs an exception with the stack where it was made (our own exceptions) or where it was caught.
  static void LogException(const std::exception& exception, const Object* context = nullptr,
                           Where where = Where::current());
  static void LogException(std::exception_ptr exception, const Object* context = nullptr,
                           Where where = Where::current());
  // An entry under a category the caller names, for loggers that keep categories of their own. An
  // error carries the stack where it was logged, as Error's does; other kinds carry none.
  static void Log(LogKind kind, std::string_view category, std::string_view message, const Object* context = nullptr);

  static MessageEvent& LogMessageReceived();

  // Whether entries are also written to standard output and standard error.
  static void SetEcho(bool echo);
  static bool Echo();

  // Every entry from now on also goes to `file`; null stops that.
  static void SetLogFile(std::shared_ptr<LogFile> file);

  // The category of entries logged from `sourceFile`: its folder below the source tree, dotted.
  static std::string CategoryOf(std::string_view sourceFile);

 private:
  // The category is worked out from `sourceFile` where none is given, and only when a file takes it.
  static void Write(std::string_view message, const std::string& stack, LogKind kind, const Object* context,
                    std::string_view category, const char* sourceFile);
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
