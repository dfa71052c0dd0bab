/*
 * Keeps one log file per run and appends formatted entries to it. Opening creates the folder,
 * shifts the earlier runs' files up by one age and then starts an empty file for age 0; a failure
 * to make the folder or the file yields null. Each write builds its entire entry in a local string
 * first, so the mutex covers only the output and the flush.
 */
#include "engine/core/log_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/console.h"

namespace Engine {

namespace {
// Continuation lines are indented, so every line that starts at the margin starts an entry.
void AppendIndented(std::string& out, std::string_view text) {
  // Each line is preceded by its break, so "a\nb" adds "\n  a\n  b". Empty text adds nothing, and
  // a final newline does not produce an extra blank line.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out += "\n  ";
    out.append(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string FormatTime(Clock::WallTime time) {
  const auto local = Clock::LocalTime(time);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.year, local.month, local.day,
                local.hour, local.minute, local.second, local.millisecond);
  return buffer;
}

// Moves run k to k + 1 from the oldest down, so a crash half-way leaves no file overwritten.
void ShiftEarlierRuns(const std::filesystem::path& folder, int runsKept) {
  // Shifting is best effort: a rename or removal that fails does not stop the new log from being
  // opened.
  std::error_code ignored;
  // With five runs kept, age 4 is deleted, then 3 becomes 4, 2 becomes 3, 1 becomes 2 and 0
  // becomes 1. With one run kept, only the removal happens.
  std::filesystem::remove(LogFile::RunFile(folder, runsKept - 1), ignored);
  for (int age = runsKept - 2; age >= 0; --age) {
    const auto from = LogFile::RunFile(folder, age);
    if (std::filesystem::exists(from, ignored))
      std::filesystem::rename(from, LogFile::RunFile(folder, age + 1), ignored);
  }
}
}  // namespace

std::filesystem::path LogFile::RunFile(const std::filesystem::path& folder, int age) {
  std::string name(kBaseName);
  if (age > 0) name += "." + std::to_string(age);
  return folder / (name + ".log");
}

std::shared_ptr<LogFile> LogFile::Open(const std::filesystem::path& folder, int runsKept) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Console::Warning("No log file: the folder " + folder.string() + " cannot be made (" + error.message() + ")");
    return nullptr;
  }
  ShiftEarlierRuns(folder, std::max(runsKept, 1));
  auto path = RunFile(folder, 0);
  // "e": the descriptor is not inherited by the programs the game starts (the link opener).
  std::FILE* file = std::fopen(path.c_str(), "we");
  if (file == nullptr) {
    Console::Warning("No log file: " + path.string() + " cannot be written (" + std::strerror(errno) + ")");
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<LogFile>(new LogFile(file, std::move(path)));
}

LogFile::~LogFile() { std::fclose(file_); }

void LogFile::Write(Clock::WallTime time, LogKind kind, std::string_view category, std::string_view text,
                    std::string_view stack) {
  std::string line = FormatTime(time);
  line += ' ';
  line += ToString(kind);
  line += ' ';
  // The dash keeps the category position filled when there is none.
  line += category.empty() ? std::string_view("-") : category;
  line += ':';
  const std::size_t firstBreak = text.find('\n');
  if (!text.empty()) {
    line += ' ';
    // Without a line break firstBreak is npos, and substr then takes the whole text.
    line.append(text.substr(0, firstBreak));
  }
  if (firstBreak != std::string_view::npos) AppendIndented(line, text.substr(firstBreak + 1));
  AppendIndented(line, stack);
  line += '\n';
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  // Flushing after each entry hands it to the system, so it does not sit in the process's buffer
  // during a crash.
  std::fflush(file_);
}

}  // namespace Engine
