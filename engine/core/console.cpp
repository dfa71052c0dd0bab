/*
 * Turns each log call into one entry and delivers it, on the calling thread, to the standard
 * streams, the log file and the listeners of LogMessageReceived, in that order. The public logging
 * calls differ in the kind, stack and category they pass on, and all of them end in Write. The
 * echo flag is atomic, the file pointer has its own mutex, and another mutex keeps the console
 * output of different threads apart. A category not given by the caller is derived from the path
 * of the source file that logged.
 */
#include "engine/core/console.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/core/clock.h"
#include "engine/core/exception.h"
#include "engine/core/log_file.h"
#include "engine/core/object.h"

namespace Engine {

namespace {
std::atomic<bool> echo{true};
std::mutex outputMutex;

struct FileSink {
  std::mutex mutex;
  std::shared_ptr<LogFile> file;
};

FileSink& Sink() {
  static auto* sink = new FileSink();
  return *sink;
}

// The returned copy keeps the file alive while an entry is written, even if SetLogFile replaces it
// meanwhile, and the sink's lock is not held during the write.
std::shared_ptr<LogFile> CurrentFile() {
  auto& sink = Sink();
  std::lock_guard lock(sink.mutex);
  return sink.file;
}

// This file's own name as the compiler gave it tells where the source tree begins in every other
// file name of the same build.
std::string_view SourceRoot() {
  // Worked out once: "/src/engine/core/console.cpp" gives the root "/src/". A name with another
  // ending gives an empty root, and CategoryOf then strips nothing.
  static const std::string root = [] {
    constexpr std::string_view self = "engine/core/console.cpp";
    std::string_view name = std::source_location::current().file_name();
    if (name.size() >= self.size() && name.substr(name.size() - self.size()) == self) {
      name.remove_suffix(self.size());
    } else {
      name = {};
    }
    return std::string(name);
  }();
  return root;
}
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

std::string Console::CategoryOf(std::string_view sourceFile) {
  const std::string_view root = SourceRoot();
  // With the root "/src/", "/src/engine/window/window.cpp" is cut to "engine/window/window.cpp"
  // and ends up as "engine.window".
  if (!root.empty() && sourceFile.substr(0, root.size()) == root) sourceFile.remove_prefix(root.size());
  // A build that names its files relative to the build folder.
  while (sourceFile.starts_with("../") || sourceFile.starts_with("./")) {
    sourceFile.remove_prefix(sourceFile.find('/') + 1);
  }
  const std::size_t slash = sourceFile.rfind('/');
  // A file directly in the root has no folder and so no category.
  if (slash == std::string_view::npos) return {};
  std::string category(sourceFile.substr(0, slash));
  // Outside the tree (an absolute path): the two innermost folders say enough.
  if (category.starts_with('/')) {
    // "/home/u/app/ui" becomes "app/ui". For "/ui" the subtraction wraps to npos, so the search
    // covers the whole string, finds the slash at 0 and leaves "ui".
    const std::size_t inner = category.rfind('/', category.rfind('/') - 1);
    category.erase(0, inner == std::string::npos ? 1 : inner + 1);
  }
  for (char& c : category) {
    if (c == '/') c = '.';
  }
  return category;
}

Console::MessageEvent& Console::LogMessageReceived() {
  static MessageEvent event;
  return event;
}

void Console::SetEcho(bool value) { echo.store(value); }
bool Console::Echo() { return echo.load(); }

void Console::SetLogFile(std::shared_ptr<LogFile> file) {
  auto& sink = Sink();
  std::lock_guard lock(sink.mutex);
  sink.file = std::move(file);
}

void Console::Info(std::string_view message, const Object* context, Where where) {
  Write(message, {}, LogKind::Info, context, {}, where.file_name());
}

void Console::Warning(std::string_view message, const Object* context, Where where) {
  Write(message, {}, LogKind::Warning, context, {}, where.file_name());
}

void Console::Error(std::string_view message, const Object* context, Where where) {
  Write(message, CaptureStackTrace(1), LogKind::Error, context, {}, where.file_name());
}

void Console::LogException(const std::exception& exception, const Object* context, Where where) {
  std::string stack;
  // Our own exceptions recorded their stack when they were made; for others the best available is
  // the stack here, where the exception is logged.
  if (auto* ours = dynamic_cast<const Engine::Exception*>(&exception)) {
    stack = ours->StackTrace();
  } else {
    stack = CaptureStackTrace(1);
  }
  Write(exception.what(), stack, LogKind::Exception, context, {}, where.file_name());
}

void Console::LogException(std::exception_ptr exception, const Object* context, Where where) {
  // Rethrowing a null exception_ptr is undefined, so an empty one is dropped without an entry.
  if (!exception) return;
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& e) {
    // Passing `where` on keeps the category that of the original caller, not of this file.
    LogException(e, context, where);
  } catch (...) {
    Write("unknown exception", CaptureStackTrace(1), LogKind::Exception, context, {}, where.file_name());
  }
}

void Console::Log(LogKind kind, std::string_view category, std::string_view message, const Object* context) {
  // The source file is empty here, so an empty category stays empty instead of naming this folder.
  Write(message, kind == LogKind::Error ? CaptureStackTrace(1) : std::string(), kind, context, category, "");
}

void Console::Write(std::string_view message, const std::string& stack, LogKind kind, const Object* context,
                    std::string_view category, const char* sourceFile) {
  // The copy gives fprintf a terminated string and the listeners the std::string they take.
  std::string text(message);
  if (echo.load()) {
    // Held over message, stack and flush so that an entry comes out in one piece, and released
    // before the file and the listeners get it, so a listener that logs does not block on it.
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
  if (auto file = CurrentFile()) {
    const std::string named = category.empty() ? CategoryOf(sourceFile) : std::string(category);
    const std::string line = context != nullptr ? text + " [" + context->Name() + "]" : text;
    // As on the console, only exceptions carry their stack: an error's stack is the logging path.
    const std::string_view fileStack = kind == LogKind::Exception ? std::string_view(stack) : std::string_view();
    file->Write(Clock::Now(), kind, named, line, fileStack);
  }
  // Raised whatever the echo and file settings are, and with the full stack, so listeners also get
  // the stack of an error that console and file leave out.
  LogMessageReceived().Raise(text, stack, kind);
}

}  // namespace Engine
