/*
 * Turns a path and a folder kind into a real path and carries out file operations on it. Resolve
 * is the gate: it gives nullopt for a refused path, and the public operations then stop without
 * touching the disk. Changes pass RefuseStreamingAssets before that. Text calls are thin layers
 * over the binary ones, and writes end in WriteWhole, which replaces the target by a rename.
 * System errors go to Report, which decides whether they are logged, and the caller gets just
 * false or nullopt.
 */
#include "framework/core/utility/file_utility.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "framework/core/log/log.h"
#include "framework/core/utility/app_environment.h"

namespace Velmora::Utility {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kStreamingAssetsReadOnly = "You can't modify Streaming Assets in runtime!";
constexpr std::string_view kNoParentDirectory = "Can't get parent directory of target path ";
constexpr std::string_view kOccupiedPath = "Cannot move file to the occupied path.";
constexpr std::string_view kPathRefused = "Refused the path \"{0}\": it leaves the {1} folder.";
constexpr std::string_view kIllegalPath = "Refused the path \"{0}\": it contains a NUL character.";
constexpr std::string_view kOperationFailed = "File operation on \"{0}\" failed: {1}";
constexpr std::string_view kUnknownTarget = "Unknown targetDirectory (Parameter 'targetDirectory')";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::uint32_t kHResultMask = 0x80070000u;

std::string_view FolderName(TargetDirectory target) {
  switch (target) {
    case TargetDirectory::Global: return "global";
    case TargetDirectory::DataPath: return "data";
    case TargetDirectory::PersistentDataPath: return "persistent data";
    case TargetDirectory::Cache: return "cache";
    case TargetDirectory::StreamingAssets: return "streaming assets";
  }
  return "unknown";
}

std::string FolderOf(TargetDirectory target) {
  switch (target) {
    case TargetDirectory::Global: return {};
    case TargetDirectory::DataPath: return Runtime::AppEnvironment::DataPath();
    case TargetDirectory::PersistentDataPath: return Runtime::AppEnvironment::PersistentDataPath();
    case TargetDirectory::Cache: return Runtime::AppEnvironment::TemporaryCachePath();
    case TargetDirectory::StreamingAssets: return Runtime::AppEnvironment::StreamingAssetsPath();
  }
  // Reached just for a value that is none of the enumerators, such as a number cast to the type.
  throw std::invalid_argument(std::string(kUnknownTarget));
}

// The failures a caller is expected to meet in normal play (a file not there yet, a full disk, a
// file another process holds) pass quietly; anything else is worth a line in the log.
bool IsQuiet(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case ENOSPC:
    case EDQUOT:
    case EBUSY:
    case ETXTBSY:
      return true;
    default:
      return false;
  }
}

void Report(const fs::path& path, int error) {
  if (!IsQuiet(error)) Log::ErrorFormat(kOperationFailed, path.string(), std::generic_category().message(error));
}

void Report(const fs::path& path, const std::error_code& error) {
  // Only these two categories carry errno values, which IsQuiet can judge. An error of another
  // category is logged whatever its number.
  if (error.category() == std::generic_category() || error.category() == std::system_category()) {
    Report(path, error.value());
  } else {
    Log::ErrorFormat(kOperationFailed, path.string(), error.message());
  }
}

std::optional<fs::path> Resolve(std::string_view relativePath, TargetDirectory target) {
  // The system calls take a C string that ends at the first NUL, so "a\0b" would open "a", a
  // different file from the one named.
  if (relativePath.find('\0') != std::string_view::npos) {
    Log::ErrorFormat(kIllegalPath, std::string(relativePath.substr(0, relativePath.find('\0'))));
    return std::nullopt;
  }
  // Looked up before the Global shortcut so that an unknown target throws instead of yielding a
  // path.
  std::string folder = FolderOf(target);
  fs::path path{std::string(relativePath)};
  if (target == TargetDirectory::Global) return path;
  // Normalising folds inner "..", so looking at the first component is enough: "a/../b" becomes
  // "b" and passes, while "a/../../b" becomes "../b" and is refused. This works on the text alone,
  // so nothing needs to exist yet.
  fs::path normal = path.lexically_normal();
  bool climbs = !normal.empty() && *normal.begin() == "..";
  // A rooted path must be caught here because operator/ drops the left side when the right side is
  // absolute, which would lose the folder.
  if (path.has_root_path() || climbs) {
    Log::ErrorFormat(kPathRefused, std::string(relativePath), FolderName(target));
    return std::nullopt;
  }
  // An empty path, "." and "a/.." all name the folder itself.
  if (normal.empty() || normal == ".") return fs::path(folder);
  return fs::path(folder) / normal;
}

bool RefuseStreamingAssets(TargetDirectory target) {
  if (target != TargetDirectory::StreamingAssets) return false;
  Log::Error(kStreamingAssetsReadOnly);
  return true;
}

std::optional<FileUtility::Bytes> ReadAll(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Report(path, errno);
    return std::nullopt;
  }
  FileUtility::Bytes bytes;
  std::uint8_t buffer[16384];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0) {
      // A signal interrupted the call before any data arrived, so the read is simply repeated.
      if (errno == EINTR) continue;
      // Saved before close, which may overwrite errno.
      int error = errno;
      ::close(fd);
      Report(path, error);
      return std::nullopt;
    }
    // Zero bytes means the end of the file. An empty file therefore gives an empty vector, which
    // callers can tell from the nullopt of a failure.
    if (count == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + count);
  }
  ::close(fd);
  return bytes;
}

// For "save.json" in process 1234 this gives a name like ".save.json.tmp-1234-7-90210". The
// process id separates processes, the counter separates calls within one, and the random part
// makes a clash with a file left by an earlier process of the same id unlikely. The generator is
// per thread and so needs no lock.
std::string TemporaryName(const fs::path& target) {
  static std::atomic<std::uint64_t> counter{0};
  thread_local std::mt19937_64 random{std::random_device{}()};
  std::string name = ".";
  name += target.filename().string();
  name.append(".tmp-").append(std::to_string(::getpid()));
  name.append("-").append(std::to_string(counter.fetch_add(1)));
  name.append("-").append(std::to_string(random() & 0xFFFFFF));
  return name;
}

bool WriteAllBytes(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than offered: if 4096 of 10000 are accepted, the next turn offers
    // the 5904 that start at offset 4096. An empty span skips the loop and counts as success,
    // which leaves an empty file.
    ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

// The new content goes to a temporary file in the same folder, is flushed to the disk and renamed
// over the target: readers see the old file or the new one, never a torn one.
bool WriteWhole(const fs::path& target, std::span<const std::uint8_t> bytes) {
  // A path that ends in a separator, such as "saves/", has no file name and so nothing to rename
  // onto.
  if (target.filename().empty()) {
    Log::Error(std::string(kNoParentDirectory) + target.string());
    return false;
  }
  fs::path parent = target.parent_path();
  std::error_code error;
  if (!parent.empty()) {
    fs::create_directories(parent, error);
    if (error) {
      Report(parent, error);
      return false;
    }
  }
  // The temporary file must share the target's folder because rename cannot cross file systems. A
  // bare file name has an empty parent, for which "." stands in.
  fs::path temporary = (parent.empty() ? fs::path(".") : parent) / TemporaryName(target);
  // O_EXCL makes the open fail if the name is already taken, so another writer's temporary file is
  // never truncated.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    Report(target, errno);
    return false;
  }
  // The data must reach the disk before the rename; otherwise a crash could leave the target's
  // name on unwritten content. The && stops at the first failure, so errno on the next line
  // belongs to that step.
  bool ok = WriteAllBytes(fd, bytes) && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  // close can report a write error that was held back, so it counts as a failure too. An earlier
  // error takes precedence, since it is the cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  // The temporary file is removed on failure, and the target keeps its old content. The error was
  // stored in failure beforehand because unlink may change errno.
  if (!ok) {
    ::unlink(temporary.c_str());
    Report(target, failure);
    return false;
  }
  // The rename itself is durable once the folder's entry is on the disk.
  if (int folder = ::open((parent.empty() ? fs::path(".") : parent).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  // Syncing the folder is best effort: its result does not affect the answer, since the new
  // content already stands under the target's name.
  return true;
}

std::span<const std::uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string WithoutBom(std::string text) {
  if (text.starts_with(kUtf8Bom)) text.erase(0, kUtf8Bom.size());
  return text;
}

// A packed text file was read line by line, each line followed by one line break.
std::string RebuildLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      out.append(text.substr(start)).push_back('\n');
      break;
    }
    out.append(text.substr(start, end - start)).push_back('\n');
    // A carriage return directly followed by a line feed is one break, so both are skipped.
    // Stepping by one would add a blank line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return out;
}

bool IsNonEmptyFile(const fs::path& path) {
  std::error_code error;
  // On failure file_size returns the largest value of its type, which would pass the > 0 test, so
  // the error is checked after it.
  return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}
}  // namespace

std::optional<std::string> FileUtility::GetGlobalPathToFile(std::string_view relativePath, TargetDirectory target) {
  auto path = Resolve(relativePath, target);
  if (!path) return std::nullopt;
  return path->string();
}

bool FileUtility::FileExists(std::string_view relativePath, TargetDirectory target) {
  auto path = Resolve(relativePath, target);
  if (!path) return false;
  if (target == TargetDirectory::StreamingAssets) return IsNonEmptyFile(*path);
  // The overloads with an error_code do not throw for a file system error, so a path that cannot
  // be examined counts as absent.
  std::error_code error;
  return fs::is_regular_file(*path, error);
}

bool FileUtility::DirectoryExists(std::string_view relativePath, TargetDirectory target) {
  auto path = Resolve(relativePath, target);
  std::error_code error;
  return path && fs::is_directory(*path, error);
}

std::optional<FileUtility::Bytes> FileUtility::ReadBinaryFile(std::string_view relativePath, TargetDirectory target) {
  auto path = Resolve(relativePath, target);
  if (!path) return std::nullopt;
  if (target == TargetDirectory::StreamingAssets && !IsNonEmptyFile(*path)) return std::nullopt;
  return ReadAll(*path);
}

std::optional<std::string> FileUtility::ReadTextFile(std::string_view relativePath, TargetDirectory target) {
  auto bytes = ReadBinaryFile(relativePath, target);
  if (!bytes) return std::nullopt;
  // The mark goes before the lines are rebuilt, so a streaming asset holding nothing but the mark
  // gives empty text instead of a lone line break.
  std::string text = WithoutBom(std::string(bytes->begin(), bytes->end()));
  if (target == TargetDirectory::StreamingAssets) return RebuildLines(text);
  return text;
}

bool FileUtility::WriteBinaryFile(std::string_view relativePath, std::span<const std::uint8_t> bytes,
                                  TargetDirectory target) {
  // Tested before the path is resolved, so a refused change logs just the read-only message,
  // whatever the path looks like.
  if (RefuseStreamingAssets(target)) return false;
  auto path = Resolve(relativePath, target);
  return path && WriteWhole(*path, bytes);
}

bool FileUtility::WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory target) {
  return WriteBinaryFile(relativePath, AsBytes(text), target);
}

void FileUtility::WriteBinaryFileAsync(std::string relativePath, Bytes bytes, TargetDirectory target,
                                       Completion done) {
  // The thread is detached, so it must own its path, bytes and callback, and nothing waits for it
  // when the program exits. Two writes to the same path may finish in either order, and the later
  // rename wins. An exception leaving a thread ends the program, so target must be a valid
  // enumerator and done must not throw.
  std::thread([relativePath = std::move(relativePath), bytes = std::move(bytes), target, done = std::move(done)] {
    bool ok = WriteBinaryFile(relativePath, bytes, target);
    if (done) done(ok);
  }).detach();
}

void FileUtility::WriteTextFileAsync(std::string relativePath, std::string text, TargetDirectory target,
                                     Completion done) {
  Bytes bytes(text.begin(), text.end());
  WriteBinaryFileAsync(std::move(relativePath), std::move(bytes), target, std::move(done));
}

bool FileUtility::DeleteFile(std::string_view relativePath, TargetDirectory target) {
  if (RefuseStreamingAssets(target)) return false;
  auto path = Resolve(relativePath, target);
  if (!path) return false;
  std::error_code error;
  // is_regular_file follows links, so the second test is what lets a link with no target be
  // deleted. remove takes away the link itself and leaves what it points to.
  if (!fs::is_regular_file(*path, error) && !fs::is_symlink(*path, error)) return false;
  bool removed = fs::remove(*path, error);
  if (error) Report(*path, error);
  return removed;
}

bool FileUtility::MoveFile(std::string_view oldRelativePath, std::string_view newRelativePath, TargetDirectory target) {
  if (RefuseStreamingAssets(target)) return false;
  auto from = Resolve(oldRelativePath, target);
  auto to = Resolve(newRelativePath, target);
  if (!from || !to) return false;
  std::error_code error;
  if (!fs::is_regular_file(*from, error)) return false;
  // On this platform rename replaces an existing file without complaint, so an occupied target has
  // to be looked for first.
  if (fs::exists(*to, error)) {
    Log::Error(kOccupiedPath);
    return false;
  }
  if (to->has_parent_path()) {
    fs::create_directories(to->parent_path(), error);
    if (error) {
      Report(to->parent_path(), error);
      return false;
    }
  }
  fs::rename(*from, *to, error);
  if (error.value() == EXDEV) {
    // Another file system: copy, then drop the source once the copy is whole.
    error.clear();
    // Without options copy_file fails on an existing target instead of overwriting it. The source
    // is removed just after a full copy; if that removal fails, both files remain and the move
    // reports false.
    fs::copy_file(*from, *to, error);
    if (!error) fs::remove(*from, error);
  }
  if (error) {
    Report(*from, error);
    return false;
  }
  return true;
}

bool FileUtility::CreateDirectory(std::string_view relativePath, TargetDirectory target) {
  if (RefuseStreamingAssets(target)) return false;
  auto path = Resolve(relativePath, target);
  if (!path) return false;
  std::error_code error;
  fs::create_directories(*path, error);
  if (error) {
    Report(*path, error);
    return false;
  }
  // create_directories gives no error for a folder that is already there, so asking again for an
  // existing one succeeds.
  return fs::is_directory(*path, error);
}

bool FileUtility::DeleteDirectory(std::string_view relativePath, TargetDirectory target) {
  if (RefuseStreamingAssets(target)) return false;
  auto path = Resolve(relativePath, target);
  if (!path) return false;
  std::error_code error;
  // A missing folder or a plain file gives false without a log line. An empty path resolves to the
  // root of the target, so with Cache it deletes the cache folder itself.
  if (!fs::is_directory(*path, error)) return false;
  fs::remove_all(*path, error);
  if (error) {
    Report(*path, error);
    return false;
  }
  return true;
}

std::string FileUtility::CombinePath(std::span<const std::string_view> parts) {
  // Empty parts go first so that the test for the last part below sees the last one with text:
  // {"a/", "", "b", ""} gives "a/b" with no trailing separator.
  std::vector<std::string_view> present;
  for (std::string_view part : parts) {
    if (!part.empty()) present.push_back(part);
  }
  std::string out;
  for (std::size_t i = 0; i < present.size(); ++i) {
    out += present[i];
    if (i + 1 < present.size() && !present[i].ends_with(DirectorySeparatorString)) out += DirectorySeparatorString;
  }
  return out;
}

std::string FileUtility::CombinePath(std::initializer_list<std::string_view> parts) {
  return CombinePath(std::span<const std::string_view>(parts.begin(), parts.size()));
}

std::string FileUtility::FixPathFileProtocol(std::string_view path) {
  if (path.find("://") != std::string_view::npos) return std::string(path);
  return std::string(FileProtocol) + std::string(path);
}

std::int32_t FileUtility::GetHResultFromErrorCode(std::int32_t code) {
  // Sets the high bits and keeps the code in the low ones: 32 becomes 0x80070020. Bits that are
  // already set stay set, so converting twice changes nothing.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(code) | kHResultMask);
}

std::int32_t FileUtility::GetErrorCodeFromHresult(std::int32_t result) {
  // Flips the same bits, so 0x80070020 gives 32 again. This undoes the mask just for values in
  // which all of its bits are set.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(result) ^ kHResultMask);
}

}  // namespace Velmora::Utility
