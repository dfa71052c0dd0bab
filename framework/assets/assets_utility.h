#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Velmora::Assets {

struct AssetsResource;
struct AssetsResourceVariant;

// Names and addresses of the asset cache. Cache paths are relative to the persistent-data folder
// and name an entry without its data file's extension (the sidecar records that).
class AssetsUtility {
 public:
  static constexpr std::string_view ResourcesRelativePath = "AssetBundles";
  static constexpr std::string_view TemporaryFilesRelativePath = "Temp";
  static constexpr std::string_view kEmptyServerUrlError = "Server url cannot be empty.";

  // base without trailing "/" + "/" + relative without leading "/"; throws ArgumentException for
  // an empty base.
  static std::string CombineUri(std::string_view base, std::string_view relative);
  static std::string GetFilePathInCache(std::string_view relativePath);
  static std::string GetVariantCachePath(const AssetsResource& resource, const AssetsResourceVariant& variant);
  // "Temp/<name>_<hash>", extension-less: name is the address's last segment without extension.
  static std::string GetTemporaryCacheBasePath(std::string_view url);

  // The 32-bit text hash over UTF-16 code units that names temporary files.
  static std::int32_t GetTextHash(std::string_view text);
  // Its absolute value in decimal; the one value without one keeps its minus sign.
  static std::string GetUrlHashText(std::string_view url);

  // The extension for a Content-Type: an exact match in the known table, else empty.
  static std::string ExtensionForMimeType(std::string_view mimeType);

  // A cache path is usable when it lies in "AssetBundles" or "Temp", has no ".." segment and
  // resolves inside the persistent-data folder; otherwise logs why and refuses.
  static bool IsSafeCachePath(std::string_view relativePath);
};

}  // namespace Velmora::Assets
