/*
 * Reads and writes a file's access time through the POSIX calls, converting between timespec and
 * the system clock's time points; failures come back as nullopt or false.
 */
#include "engine/core/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace Engine {

std::optional<FileTimes::TimePoint> FileTimes::LastAccess(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return std::nullopt;
  auto since = std::chrono::seconds(info.st_atim.tv_sec) + std::chrono::nanoseconds(info.st_atim.tv_nsec);
  return TimePoint(std::chrono::duration_cast<TimePoint::duration>(since));
}

bool FileTimes::SetLastAccess(const std::filesystem::path& file, TimePoint time) {
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
  // Flooring keeps the nanoseconds non-negative before 1970: -0.25 s becomes -1 s plus 750,000,000
  // ns.
  auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  struct timespec times[2] {};
  times[0].tv_sec = static_cast<time_t>(seconds.count());
  times[0].tv_nsec = static_cast<long>((since - seconds).count());
  times[1].tv_sec = 0;
  // With UTIME_OMIT the modification time is left alone.
  times[1].tv_nsec = UTIME_OMIT;
  return ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}

}  // namespace Engine
