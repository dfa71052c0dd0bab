#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/utility/target_directory.h"

namespace Velmora::Utility {

// File access relative to the application's folders. A path for a folder kind (everything but
// Global) must stay inside that folder: a rooted path or ".." that climbs out is refused with an
// error line. Missing files, denied access and a full disk fail quietly (a read gives nullopt, a
// change false); other failures are logged. Whole-file writes go to a temporary file beside the
// target that is then renamed over it, so a crash never leaves half a file. StreamingAssets files
// are read-only, and an empty one counts as absent, as a packed file did.
class FileUtility {
 public:
  static constexpr std::string_view FileProtocol = "file://";
  static constexpr std::string_view DirectorySeparatorString = "/";

  using Bytes = std::vector<std::uint8_t>;
  using Completion = std::function<void(bool succeeded)>;

  // The absolute path, or nullopt when the path is refused. Throws std::invalid_argument for a
  // value outside TargetDirectory.
  static std::optional<std::string> GetGlobalPathToFile(std::string_view relativePath, TargetDirectory target);

  static bool FileExists(std::string_view relativePath, TargetDirectory target);
  static bool DirectoryExists(std::string_view relativePath, TargetDirectory target);

  static std::optional<Bytes> ReadBinaryFile(std::string_view relativePath, TargetDirectory target);
  // UTF-8; a byte-order mark is dropped.
  static std::optional<std::string> ReadTextFile(std::string_view relativePath, TargetDirectory target);

  static bool WriteBinaryFile(std::string_view relativePath, std::span<const std::uint8_t> bytes, TargetDirectory target);
  // UTF-8 without a byte-order mark.
  static bool WriteTextFile(std::string_view relativePath, std::string_view text, TargetDirectory target);
  // The same on a worker thread; `done` runs there once the file is in place (or the write failed).
  static void WriteBinaryFileAsync(std::string relativePath, Bytes bytes, TargetDirectory target, Completion done);
  static void WriteTextFileAsync(std::string relativePath, std::string text, TargetDirectory target, Completion done);

  static bool DeleteFile(std::string_view relativePath, TargetDirectory target);
  // Refuses to replace an existing file; a missing source does nothing.
  static bool MoveFile(std::string_view oldRelativePath, std::string_view newRelativePath, TargetDirectory target);
  static bool CreateDirectory(std::string_view relativePath, TargetDirectory target);
  // Deletes the folder and everything in it.
  static bool DeleteDirectory(std::string_view relativePath, TargetDirectory target);

  // The non-empty parts joined with "/" after each but the last, unless a part already ends so.
  static std::string CombinePath(std::span<const std::string_view> parts);
  static std::string CombinePath(std::initializer_list<std::string_view> parts);
  static std::string FixPathFileProtocol(std::string_view path);

  static std::int32_t GetHResultFromErrorCode(std::int32_t code);
  static std::int32_t GetErrorCodeFromHresult(std::int32_t result);
};

}  // namespace Velmora::Utility
