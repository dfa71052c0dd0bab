#include "engine/core/console.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/exception.h"
#include "engine/core/object.h"

namespace Engine {

namespace {
std::atomic<bool> echo{true};
std::mutex outputMutex;
}  // namespace

std::string_view ToString(LogKind kind) {
  switch (kind) {
    case LogKind::Info: return "Info";
    case LogKind::Warning: return "Warning";
    case LogKind::Error: return "Error";
    case LogKind::Exception: return "Exception";
  }
  return "Unknown";
}

Console::MessageEvent& Console::LogMessageReceived() {
  static MessageEvent event;
  return event;
}

void Console::SetEcho(bool value) { echo.store(value); }
bool Console::Echo() { return echo.load(); }

void Console::Info(std::string_view message, const Object* context) { Write(message, {}, LogKind::Info, context); }

void Console::Warning(std::string_view message, const Object* context) {
  Write(message, {}, LogKind::Warning, context);
}

void Console::Error(std::string_view message, const Object* context) {
  Write(message, CaptureStackTrace(1), LogKind::Error, context);
}

void Console::LogException(const std::exception& exception, const Object* context) {
  std::string stack;
  if (auto* ours = dynamic_cast<const Engine::Exception*>(&exception)) {
    stack = ours->StackTrace();
  } else {
    stack = CaptureStackTrace(1);
  }
  Write(exception.what(), stack, LogKind::Exception, context);
}

void Console::LogException(std::exception_ptr exception, const Object* context) {
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    LogException(e, context);
  } catch (...) {
    Write("unknown exception", CaptureStackTrace(1), LogKind::Exception, context);
  }
}

void Console::Write(std::string_view message, const std::string& stack, LogKind kind, const Object* context) {
  std::string text(message);
  if (echo.load()) {
    std::lock_guard lock(outputMutex);
    FILE* out = kind == LogKind::Info ? stdout : stderr;
    if (context != nullptr) {
      std::fprintf(out, "%s [%s]\n", text.c_str(), context->Name().c_str());
    } else {
      std::fprintf(out, "%s\n", text.c_str());
    }
    if (kind == LogKind::Exception && !stack.empty()) std::fputs(stack.c_str(), out);
    std::fflush(out);
  }
  LogMessageReceived().Raise(text, stack, kind);
}

}  // namespace Engine
