/*
 * Builds server addresses and cache-relative file paths, and decides whether such a path may be
 * used. Configured resources go below ResourcesRelativePath by identifier, plain addresses below
 * TemporaryFilesRelativePath by file name and address hash. The path builders work on text alone
 * and do not call IsSafeCachePath, so a caller handling outside input has to run that check
 * itself.
 */
#include "framework/assets/assets_utility.h"

#include <filesystem>
#include <string>

#include "framework/assets/config/assets_resource.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/app_environment.h"
#include "framework/core/utility/file_utility.h"
#include "framework/core/utility/format.h"
#include "framework/core/utility/utf16.h"

namespace Velmora::Assets {

namespace {

constexpr std::string_view kRefusedCachePathError = "Refused asset cache path '{0}': it leaves the asset cache.";

// The result is a view into the caller's text, so it must not outlive it. Text made only of
// separators gives an empty view.
std::string_view StripLeadingSeparators(std::string_view path) {
  while (!path.empty() && (path.front() == '/' || path.front() == '\\')) path.remove_prefix(1);
  return path;
}

// Whether `inner` equals `outer` or lies below it, both already normal.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  // Comparing whole components keeps `/data/cache2/x` out of `/data/cache`, which a plain text
  // prefix test would let in.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

// Leaves exactly one slash at the joint: `base//` and `/a/b` give `base/a/b`. An empty relative
// part gives `base/`.
std::string AssetsUtility::CombineUri(std::string_view base, std::string_view relative) {
  if (base.empty()) throw ArgumentException(std::string(kEmptyServerUrlError));
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  std::string uri(base);
  uri += '/';
  uri += relative;
  return uri;
}

std::string AssetsUtility::GetFilePathInCache(std::string_view relativePath) {
  return Utility::FileUtility::CombinePath({ResourcesRelativePath, StripLeadingSeparators(relativePath)});
}

std::string AssetsUtility::GetVariantCachePath(const AssetsResource& resource, const AssetsResourceVariant& variant) {
  // The unnamed variant is the file at the resource's own path; a named variant lies one level
  // below it.
  if (variant.identifier.empty()) return GetFilePathInCache(resource.identifier);
  return GetFilePathInCache(resource.identifier + std::string(Utility::FileUtility::DirectorySeparatorString) +
                            variant.identifier);
}

// For `host/img/a.b.png` the name part is `a.b`, since only the last extension is cut. The hash
// covers the whole address, so equal file names from different folders stay apart. The returned
// path has no extension.
std::string AssetsUtility::GetTemporaryCacheBasePath(std::string_view url) {
  std::string_view name = url;
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
  return Utility::Format("{0}{1}{2}_{3}", TemporaryFilesRelativePath, Utility::FileUtility::DirectorySeparatorString,
                         name, GetUrlHashText(url));
}

std::int32_t AssetsUtility::GetTextHash(std::string_view text) {
  const std::u16string units = Utility::Utf16::FromUtf8(text);
  std::uint32_t h1 = 5381;
  std::uint32_t h2 = 5381;
  // Even positions feed h1 and odd ones h2, stopping at a zero unit; unsigned arithmetic makes the
  // overflow wrap. For "a", h1 becomes 177573 ^ 97 = 177604, h2 stays 5381 and the result is
  // 372029373. Changing any constant renames every temporary file.
  for (std::size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

std::string AssetsUtility::GetUrlHashText(std::string_view url) {
  const std::int64_t hash = GetTextHash(url);
  // The one hash without a positive counterpart keeps its sign rather than overflowing.
  if (hash == INT32_MIN) return std::to_string(hash);
  // Opposite hashes share one text: 5 and -5 both give "5".
  return std::to_string(hash < 0 ? -hash : hash);
}

// Matches the exact lower-case type without parameters. The result includes the dot, and an
// unlisted type gives an empty string, so it can be appended unconditionally.
std::string AssetsUtility::ExtensionForMimeType(std::string_view mimeType) {
  if (mimeType == "video/mp4") return ".mp4";
  if (mimeType == "text/html") return ".html";
  if (mimeType == "image/png") return ".png";
  if (mimeType == "image/gif") return ".gif";
  if (mimeType == "image/jpg" || mimeType == "image/jpeg") return ".jpg";
  return {};
}

bool AssetsUtility::IsSafeCachePath(std::string_view relativePath) {
  namespace fs = std::filesystem;
  const fs::path path{std::string(relativePath)};
  bool safe = !relativePath.empty() && path.is_relative();
  for (const fs::path& part : path) {
    // Refuses any `..`, even one that would end up back inside the folder.
    if (part == "..") safe = false;
  }
  if (safe) {
    // Dereferencing begin() is valid because an empty path was already refused above.
    const std::string first = path.begin()->string();
    safe = first == ResourcesRelativePath || first == TemporaryFilesRelativePath;
  }
  if (safe) {
    // Symbolic links inside the data folder must not lead out of the cache folder either.
    std::error_code ignored;
    const fs::path root = fs::weakly_canonical(fs::path(Runtime::AppEnvironment::PersistentDataPath()), ignored);
    const fs::path folder = root / *path.begin();
    // weakly_canonical accepts a file that does not exist yet. On an error it returns an empty
    // path, which IsInside then rejects.
    const fs::path resolved = fs::weakly_canonical(root / path, ignored);
    // IsInside also accepts equality, so the second test is needed to refuse the cache folder
    // itself.
    safe = IsInside(resolved.lexically_normal(), folder.lexically_normal()) && resolved != folder;
  }
  if (!safe) Log::Error(Utility::Format(kRefusedCachePathError, relativePath));
  return safe;
}

}  // namespace Velmora::Assets
