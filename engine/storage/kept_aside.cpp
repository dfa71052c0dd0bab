/*
 * Finds an unused, time-stamped name beside a file and renames the file to it. The name search
 * only looks at the disk; the rename in KeepAside is the one step that changes it.
 */
#include "engine/storage/kept_aside.h"

#include <cstdio>
#include <system_error>

#include "engine/core/clock.h"

namespace Engine {

namespace {

constexpr const char* kMarker = ".corrupt-";

std::string TwoDigits(int value) {
  // Zero padding (7 becomes "07") keeps the stamp's fields at fixed positions, so names sort by
  // time.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  auto result = path;
  // += appends without a separator, where /= would make the suffix a child path.
  result += std::string(suffix);
  return result;
}

}  // namespace

std::string KeptAsideSuffix() {
  auto time = Clock::UtcTime(Clock::Now());
  return std::string(kMarker) + std::to_string(time.year) + TwoDigits(time.month) + TwoDigits(time.day) + "T" +
         TwoDigits(time.hour) + TwoDigits(time.minute) + TwoDigits(time.second) + "Z";
}

bool PathExists(const std::filesystem::path& path) {
  std::error_code error;
  // symlink_status looks at the link itself rather than its target.
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::filesystem::path KeptAsideName(const std::filesystem::path& file, std::string_view suffix,
                                    std::initializer_list<std::string_view> companions) {
  auto taken = [&](const std::filesystem::path& candidate) {
    if (PathExists(candidate)) return true;
    for (auto companion : companions) {
      if (PathExists(WithSuffix(candidate, companion))) return true;
    }
    return false;
  };
  auto target = WithSuffix(file, suffix);
  for (int attempt = 1; taken(target); ++attempt) {
    // Built from `file` again each time, so counters don't pile up: with the plain name and "-1"
    // taken, the result ends in "-2", not "-1-2".
    target = WithSuffix(file, std::string(suffix) + "-" + std::to_string(attempt));
  }
  return target;
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error) {
  auto target = KeptAsideName(file, KeptAsideSuffix());
  std::error_code failure;
  // A POSIX rename silently replaces an existing target file, hence the search for a free name
  // first.
  std::filesystem::rename(file, target, failure);
  if (failure) {
    error = failure.message();
    return std::nullopt;
  }
  return target;
}

std::string ErrnoText(int code) { return std::generic_category().message(code); }

}  // namespace Engine
