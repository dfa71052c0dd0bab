#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace Engine {

// A file's last-use time, kept in its access time. Mounts with relatime or noatime do not keep
// reads current, so whoever means "this file was used now" sets it explicitly; the modification
// time stays as it was.
class FileTimes {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // nullopt when the file cannot be inspected (missing, no permission).
  static std::optional<TimePoint> LastAccess(const std::filesystem::path& file);
  // False when the file is missing or its times cannot be changed.
  static bool SetLastAccess(const std::filesystem::path& file, TimePoint time);
};

}  // namespace Engine
