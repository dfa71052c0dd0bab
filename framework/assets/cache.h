#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/asset_metadata.h"
#include "framework/core/utility/target_directory.h"

namespace Velmora::Assets {

// The on-disk asset cache under the persistent-data folder. An entry is named by its base path
// (relative, without extension): the data file is the base path plus the extension its ".meta"
// sidecar records, and the sidecar is the base path plus ".meta". A sidecar that cannot be read
// counts as absent: it and its data file are deleted with a log line. Paths outside the cache
// folders are refused with a log line.
class Cache {
 public:
  static constexpr std::string_view MetaExtension = ".meta";
  static constexpr Utility::TargetDirectory CacheTargetDirectory = Utility::TargetDirectory::PersistentDataPath;

  static constexpr std::string_view kMetaForMissingFileError = "Meta file cannot be created for non existing file: \"{0}\".";
  static constexpr std::string_view kDeleteFailedWarning = "Error while deleting file '{0}', because of I/O Exception.";
  static constexpr std::string_view kUnreadableMetaWarning = "Removed unreadable asset cache meta file '{0}' and its data.";
  static constexpr std::string_view kVersionOfMissingFileWarning = "Checking version of file {0}, but it does not exist!";
  static constexpr std::string_view kHigherVersionWarning =
      "Cached resource '{0}' version is higher than required. It can cause unexpected error in future updates.";
  static constexpr std::string_view kHigherUrlVersionWarning =
      "Cached resource for URL '{0}' version is higher than required. It can cause unexpected error in future updates.";

  struct CachedFile {
    std::string basePath;
    std::string dataPath;  // basePath + the recorded extension
  };
  struct UrlLookup {
    std::string path;  // the base path plus the recorded extension when there is a sidecar
    std::optional<AssetMetadata> metadata;
  };
  struct CachedUrl {
    std::optional<std::string> path;  // the data path; absent without a sidecar or a data file
    bool upToDate = false;
  };

  // Writes the sidecar for the data file at `dataPath`; throws std::logic_error when that file is
  // missing, false when the sidecar cannot be written.
  static bool CreateFileMeta(std::string_view dataPath, std::uint32_t version, const std::optional<std::string>& mimeType,
                             std::string_view extension);
  static std::optional<AssetMetadata> LoadFileMeta(std::string_view basePath);
  static std::optional<std::string> DataPathOf(std::string_view basePath);

  static bool ContainsFile(std::string_view basePath);
  static bool IsCachedVersionUpToDate(std::string_view basePath, std::uint32_t requiredVersion);
  // Removing empty folders stops at "AssetBundles" or "Temp".
  static void DeleteFile(std::string_view basePath, bool deleteEmptyParentDirectories);
  // Moves the data file and its sidecar when both exist; false when anything refused the move.
  static bool MoveFile(std::string_view oldBasePath, std::string_view newBasePath);
  // Every entry below the folder, at any depth, whose sidecar has content.
  static std::vector<CachedFile> GetFilesInDirectory(std::string_view relativeDirectory);

  static UrlLookup GetTemporaryCachePathForUrl(std::string_view url);
  static CachedUrl GetCachedFilePathForUrl(std::string_view url, std::uint32_t version);

  // The data file's last use: its access time, which MarkUsed sets to now.
  static std::optional<std::chrono::system_clock::time_point> GetLastAccessTimeToFile(std::string_view dataPath);
  static void MarkUsed(std::string_view dataPath);

  static std::optional<std::string> AbsolutePath(std::string_view relativePath);
};

}  // namespace Velmora::Assets
