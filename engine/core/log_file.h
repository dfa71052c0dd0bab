#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/core/clock.h"

namespace Engine {

enum class LogKind;

// One run's log on disk. Each console entry becomes one line, "time level category: text" (local
// time with milliseconds), with the lines of a long text and of a stack indented below it. Lines
// are written through, so a run that crashes keeps everything it logged before.
//
// Opening starts a new file and moves the earlier runs' files along: "rope-duel.log" is the latest
// run, "rope-duel.1.log" the one before, up to the number of runs kept.
class LogFile {
 public:
  static constexpr std::string_view kBaseName = "rope-duel";
  static constexpr int kRunsKept = 5;

  // Null (with a warning on the console) when the folder or the file cannot be made.
  static std::shared_ptr<LogFile> Open(const std::filesystem::path& folder, int runsKept = kRunsKept);
  // The file of the run `age` runs back in `folder`: 0 is the latest.
  static std::filesystem::path RunFile(const std::filesystem::path& folder, int age);

  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Safe to call from any thread; lines of concurrent writers never interleave.
  void Write(Clock::WallTime time, LogKind kind, std::string_view category, std::string_view text,
             std::string_view stack = {});

 private:
  LogFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}

  std::mutex mutex_;
  std::FILE* file_;
  std::filesystem::path path_;
};

}  // namespace Engine
