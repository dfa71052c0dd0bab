/*
 * Keeps each cache entry as two files, a data file and a JSON sidecar that records its version,
 * MIME type and extension. Lookups start from the sidecar: LoadFileMeta parses it, DataPathOf
 * appends the recorded extension, and the queries, the move and the listing build on these two.
 * Even a lookup can change the disk, because a sidecar that does not parse is deleted along with
 * its data. No entry is remembered between calls, so the files are the only state.
 */
#include "framework/assets/cache.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/clock.h"
#include "engine/core/file_times.h"
#include "framework/assets/assets_records.h"
#include "framework/assets/assets_utility.h"
#include "framework/core/log/log.h"
#include "framework/core/serialization/json/json.h"
#include "framework/core/utility/file_utility.h"
#include "framework/core/utility/format.h"

namespace Velmora::Assets {

namespace {

namespace fs = std::filesystem;
using Utility::FileUtility;
using Utility::Format;

constexpr std::string_view kVersionMember = "fileVersion";
constexpr Utility::TargetDirectory kTarget = Cache::CacheTargetDirectory;
// Every extension a download may have given a data file; an entry whose sidecar is unreadable
// may own any of them.
constexpr std::string_view kKnownExtensions[] = {"", ".mp4", ".html", ".png", ".gif", ".jpg"};

std::string MetaPathOf(std::string_view basePath) { return std::string(basePath) + std::string(Cache::MetaExtension); }

// A refused path, a folder and a file system error all come out as false, so callers need no
// separate handling for them.
bool Exists(std::string_view relativePath) {
  auto absolute = Cache::AbsolutePath(relativePath);
  std::error_code ignored;
  return absolute && fs::is_regular_file(*absolute, ignored);
}

// A file that is there but will not go: the warning, and the caller goes on.
void RemoveQuietly(std::string_view relativePath) {
  auto absolute = Cache::AbsolutePath(relativePath);
  if (!absolute) return;
  std::error_code failure;
  // fs::remove reports no error for a file that is already gone, so only a real failure is logged.
  fs::remove(*absolute, failure);
  if (failure) Log::Warning(Format(Cache::kDeleteFailedWarning, relativePath));
}

// Climbs from the entry's folder: for "AssetBundles/a/b/file" it tries "AssetBundles/a/b", then
// "AssetBundles/a", and stops at "AssetBundles", which has no parent part.
void DeleteEmptyParents(std::string_view basePath) {
  fs::path folder = fs::path(std::string(basePath)).parent_path();
  while (!folder.empty() && folder.has_parent_path()) {
    // The cache roots themselves stay, so the climb never reaches the data folder.
    auto absolute = Cache::AbsolutePath(folder.string());
    if (!absolute) return;
    std::error_code failure;
    // A folder that still holds something ends the climb, since its parents cannot be empty
    // either. Without this test fs::remove would fail on it and log a warning.
    if (!fs::is_directory(*absolute, failure) || !fs::is_empty(*absolute, failure)) return;
    fs::remove(*absolute, failure);
    if (failure) {
      Log::Warning(Format(Cache::kDeleteFailedWarning, folder.string()));
      return;
    }
    folder = folder.parent_path();
  }
}

void DeleteUnreadableEntry(std::string_view basePath) {
  Log::Warning(Format(Cache::kUnreadableMetaWarning, MetaPathOf(basePath)));
  RemoveQuietly(MetaPathOf(basePath));
  for (std::string_view extension : kKnownExtensions) {
    std::string dataPath = std::string(basePath) + std::string(extension);
    if (Exists(dataPath)) RemoveQuietly(dataPath);
  }
}

}  // namespace

// The helpers above reach the disk through this check. LoadFileMeta, DeleteFile and MoveFile also
// hand paths straight to FileUtility, so they make the check themselves.
std::optional<std::string> Cache::AbsolutePath(std::string_view relativePath) {
  if (!AssetsUtility::IsSafeCachePath(relativePath)) return std::nullopt;
  return FileUtility::GetGlobalPathToFile(relativePath, kTarget);
}

bool Cache::CreateFileMeta(std::string_view dataPath, std::uint32_t version, const std::optional<std::string>& mimeType,
                           std::string_view extension) {
  // A path the cache refuses counts as missing too, so it throws here instead of returning false.
  if (!Exists(dataPath)) throw std::logic_error(Format(kMetaForMissingFileError, dataPath));
  EnsureAssetsRecordsRegistered();
  AssetMetadata metadata{version, mimeType, std::string(extension)};
  return FileUtility::WriteTextFile(MetaPathOf(dataPath), Serialization::Json::Json::SerializeToString(metadata),
                                    kTarget);
}

std::optional<AssetMetadata> Cache::LoadFileMeta(std::string_view basePath) {
  if (!AssetsUtility::IsSafeCachePath(basePath)) return std::nullopt;
  std::optional<std::string> text = FileUtility::ReadTextFile(MetaPathOf(basePath), kTarget);
  // Text that could not be read at all deletes nothing, so a data file without a sidecar is left
  // alone.
  if (!text) return std::nullopt;
  EnsureAssetsRecordsRegistered();
  try {
    using Serialization::Json::Json;
    // Only an object that records a version is a sidecar; a list or a bare value is not.
    PropertyTreePtr tree = Json::GetPropertyTreeFromJson(*text);
    if (tree && !tree->HasSequentialLayout() && tree->ContainsPropertyKey(kVersionMember)) {
      if (auto metadata = Json::DeserializeFromPropertyTree<AssetMetadata>(tree)) return metadata;
    }
  } catch (const std::exception&) {
  }
  // A parse exception, a tree of the wrong shape and a failed conversion all end up here and cost
  // the entry its files.
  DeleteUnreadableEntry(basePath);
  return std::nullopt;
}

// Says where the data should be, not that it is there: base "Temp/a" with ".png" recorded gives
// "Temp/a.png" even if that file is missing. Callers that need the file test Exists as well.
std::optional<std::string> Cache::DataPathOf(std::string_view basePath) {
  auto metadata = LoadFileMeta(basePath);
  if (!metadata) return std::nullopt;
  return std::string(basePath) + metadata->fileExtension;
}

bool Cache::ContainsFile(std::string_view basePath) {
  auto dataPath = DataPathOf(basePath);
  return dataPath && Exists(*dataPath);
}

bool Cache::IsCachedVersionUpToDate(std::string_view basePath, std::uint32_t requiredVersion) {
  auto metadata = LoadFileMeta(basePath);
  if (!metadata) return false;
  if (!Exists(std::string(basePath) + metadata->fileExtension)) {
    Log::Warning(Format(kVersionOfMissingFileWarning, basePath));
    return false;
  }
  if (metadata->fileVersion > requiredVersion) Log::Warning(Format(kHigherVersionWarning, basePath));
  // A newer copy still counts as up to date: version 5 against a required 3 warns and returns
  // true, while 2 against 3 returns false.
  return metadata->fileVersion >= requiredVersion;
}

void Cache::DeleteFile(std::string_view basePath, bool deleteEmptyParentDirectories) {
  if (!AssetsUtility::IsSafeCachePath(basePath)) return;
  std::optional<std::string> dataPath;
  if (FileUtility::FileExists(MetaPathOf(basePath), kTarget)) {
    // An unreadable sidecar is removed with every data file it may have had.
    dataPath = DataPathOf(basePath);
    // The extension has to be read before the sidecar goes, or the data file could no longer be
    // named.
    if (dataPath) RemoveQuietly(MetaPathOf(basePath));
  }
  // Without a readable sidecar the bare base path is tried, which catches a data file stored
  // without an extension.
  const std::string data = dataPath.value_or(std::string(basePath));
  if (Exists(data)) RemoveQuietly(data);
  if (deleteEmptyParentDirectories) DeleteEmptyParents(basePath);
}

bool Cache::MoveFile(std::string_view oldBasePath, std::string_view newBasePath) {
  // Only the new path needs checking here; the old one is checked on the way through DataPathOf.
  if (!AssetsUtility::IsSafeCachePath(newBasePath)) return false;
  auto dataPath = DataPathOf(oldBasePath);
  if (!dataPath || !Exists(*dataPath)) return false;
  // The data path begins with the old base path, so cutting that many characters leaves the
  // extension: "Temp/a.png" less the 6 of "Temp/a" is ".png".
  const std::string extension = dataPath->substr(oldBasePath.size());
  const std::string newDataPath = std::string(newBasePath) + extension;
  if (!FileUtility::MoveFile(*dataPath, newDataPath, kTarget)) return false;
  if (!FileUtility::MoveFile(MetaPathOf(oldBasePath), MetaPathOf(newBasePath), kTarget)) {
    // Without its sidecar the moved file would be nobody's: put it back.
    FileUtility::MoveFile(newDataPath, *dataPath, kTarget);
    return false;
  }
  return true;
}

std::vector<Cache::CachedFile> Cache::GetFilesInDirectory(std::string_view relativeDirectory) {
  std::vector<CachedFile> files;
  // The cache roots themselves are listed; every entry found is checked again when it is read.
  auto folder = FileUtility::GetGlobalPathToFile(relativeDirectory, kTarget);
  std::error_code failure;
  if (!folder || !fs::is_directory(*folder, failure)) return files;
  std::vector<std::string> bases;
  // An error while advancing ends the walk without throwing, and the entries found so far are
  // still returned. An error from the checks inside the loop skips just that file, because
  // increment resets the code before the condition reads it.
  for (auto it = fs::recursive_directory_iterator(*folder, failure); !failure && it != fs::recursive_directory_iterator();
       it.increment(failure)) {
    if (!it->is_regular_file(failure) || it->path().extension() != MetaExtension) continue;
    if (fs::file_size(it->path(), failure) == 0 || failure) continue;
    // For "Temp" and a sidecar at a/b.meta below it, this gives "Temp/a/b.meta", and dropping the
    // extension leaves the base path "Temp/a/b".
    fs::path relative = fs::path(relativeDirectory) / it->path().lexically_relative(*folder);
    relative.replace_extension();
    bases.push_back(relative.generic_string());
  }
  std::sort(bases.begin(), bases.end());
  // Sidecars are read only after the walk, because DataPathOf may delete files and that must not
  // happen under a live directory iterator.
  for (std::string& base : bases) {
    if (auto dataPath = DataPathOf(base)) files.push_back({std::move(base), std::move(*dataPath)});
  }
  return files;
}

Cache::UrlLookup Cache::GetTemporaryCachePathForUrl(std::string_view url) {
  UrlLookup lookup{AssetsUtility::GetTemporaryCacheBasePath(url), std::nullopt};
  lookup.metadata = LoadFileMeta(lookup.path);
  if (lookup.metadata) lookup.path += lookup.metadata->fileExtension;
  return lookup;
}

Cache::CachedUrl Cache::GetCachedFilePathForUrl(std::string_view url, std::uint32_t version) {
  UrlLookup lookup = GetTemporaryCachePathForUrl(url);
  if (!lookup.metadata || !Exists(lookup.path)) return {};
  if (lookup.metadata->fileVersion > version) Log::Warning(Format(kHigherUrlVersionWarning, url));
  // The path is returned even for an outdated copy: version 1 stored and 2 asked for gives the
  // path with upToDate false.
  return {lookup.path, lookup.metadata->fileVersion >= version};
}

std::optional<std::chrono::system_clock::time_point> Cache::GetLastAccessTimeToFile(std::string_view dataPath) {
  auto absolute = AbsolutePath(dataPath);
  if (!absolute) return std::nullopt;
  return ::Engine::FileTimes::LastAccess(*absolute);
}

void Cache::MarkUsed(std::string_view dataPath) {
  if (auto absolute = AbsolutePath(dataPath)) ::Engine::FileTimes::SetLastAccess(*absolute, ::Engine::Clock::Now());
}

}  // namespace Velmora::Assets
