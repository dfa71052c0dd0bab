/*
 * Declares the service that turns a configured resource name with an optional variant, or a plain
 * address with a version number, into a cached file, handed out as a path, a texture or a bundle.
 * Bundle checks, deletions and downloads go straight to the matching resource methods, so a bundle
 * shares its cache state with the resource of the same name. Privately, a name becomes a Target of
 * resource and variant, and both kinds of load work on requests derived from AssetRequest. Running
 * bundle loads are listed in one member so that deinitialization can end them.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/config/assets_config_node.h"
#include "framework/assets/i_assets_service.h"
#include "framework/core/utility/target_directory.h"

namespace Engine {
// A forward declaration is enough here, because a shared_ptr member may hold an incomplete type:
// its deleter is bound where the object is created.
class AssetBundleLoad;
}  // namespace Engine

namespace Velmora::Assets {

class AssetFileDownloadRequest;

// The framework's remote-assets module: configured resources and plain addresses downloaded into
// the cache, loaded as textures or bundles. Main thread only.
class AssetsService : public CoreService, public IAssetsService {
 public:
  // Texts with `{0}` need one argument, the address, resource name or path concerned. The last
  // four have no placeholder and can be used as they stand.
  static constexpr std::string_view kInvalidUrlError = "Invalid url `{0}`.";
  static constexpr std::string_view kDownloadingUrlInfo = "Downloading resource \"{0}\" from remote server...";
  static constexpr std::string_view kRemovedUndefinedInfo = "Removed undefined assets resource from the cache: {0}";
  static constexpr std::string_view kRemovedUnusedInfo = "Removed unused assets temporary file from the cache: {0}";
  static constexpr std::string_view kUnknownResourceError = "Could not find resource named \"{0}\" in Assets config.";
  static constexpr std::string_view kAlreadyDownloadingError =
      "Another request is already downloading the resource variant. Check if any request is downloading the variant "
      "before starting the download. ";
  static constexpr std::string_view kTextureDecodeError =
      "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.";
  static constexpr std::string_view kBundleLoadError =
      "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.";
  static constexpr std::string_view kBundleShutDownError = "The asset bundle load was stopped by the framework's shut-down.";

  AssetsService() = default;
  // A node given here is used instead of the configuration's.
  explicit AssetsService(std::shared_ptr<Config::AssetsConfigNode> node) : givenNode_(std::move(node)) {}

  // Appends without looking for duplicates or empty names, so identifiers stay in the order they
  // were added and a repeated call stores a second entry.
  void AddDefaultVariant(std::string variantIdentifier) override { defaultVariants_.push_back(std::move(variantIdentifier)); }
  // Refers to the live list, not a snapshot. A later AddDefaultVariant shows through it and may
  // reallocate, which invalidates iterators and references to its elements.
  const std::vector<std::string>& GetDefaultVariants() const override { return defaultVariants_; }
  // Default arguments follow the static type of the caller's pointer, so a call through
  // IAssetsService uses the defaults written there. Change both declarations together.
  bool IsDownloadingResource(std::string_view resource, Variant variant = std::nullopt) override;
  std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(std::string_view resource, Variant variant = std::nullopt) override;
  void CancelDownload(std::string_view resource, Variant variant = std::nullopt) override;
  bool IsResourceUpToDate(std::string_view resource, Variant variant = std::nullopt) override;
  void DeleteCachedResource(std::string_view resource, Variant variant = std::nullopt) override;
  // The success and failure callbacks have the same type, so swapping them still compiles; the
  // order is progress, succeeded, failed.
  void DownloadResource(std::string_view resource, Variant variant = std::nullopt, ProgressCallback progress = {},
                        DownloadCallback succeeded = {}, DownloadCallback failed = {}) override;
  void DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback progress,
                                 DownloadCallback succeeded, DownloadCallback failed) override;
  bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) override;
  void DeleteTemporaryResource(const std::string& url) override;
  std::string GetCachedResourcePath(std::string_view resource, Variant variant = std::nullopt) override;
  // The result is an optional, unlike that of GetCachedResourcePath, so test it before using the
  // path.
  std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) override;
  std::shared_ptr<TextureRequest> LoadTexture(std::string_view resource, Variant variant = std::nullopt,
                                              TextureCallback ended = {}, TextureCallback progressUpdated = {}) override;
  std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                       TextureCallback ended = {},
                                                       TextureCallback progressUpdated = {}) override;
  // Bundles keep no version state of their own; the answer is the one for the underlying resource
  // file.
  bool IsBundleUpToDate(std::string_view resource, Variant variant = std::nullopt) override {
    return IsResourceUpToDate(resource, variant);
  }
  std::shared_ptr<BundleRequest> LoadBundle(std::string_view resource, Variant variant = std::nullopt,
                                            BundleCallback ended = {}, BundleCallback progressUpdated = {}) override;
  std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                     BundleCallback ended = {},
                                                     BundleCallback progressUpdated = {}) override;
  void DeleteCachedBundle(std::string_view resource, Variant variant = std::nullopt) override {
    DeleteCachedResource(resource, variant);
  }
  void DownloadBundle(std::string_view resource, Variant variant = std::nullopt, ProgressCallback progress = {},
                      DownloadCallback succeeded = {}, DownloadCallback failed = {}) override {
    // The callbacks arrive by value and are moved on, which saves a second copy of whatever they
    // captured.
    DownloadResource(resource, variant, std::move(progress), std::move(succeeded), std::move(failed));
  }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  // A pair of plain pointers that owns nothing. Copying it is cheap, but the resource and variant
  // must outlive each copy, including one passed by value to LoadConfigured.
  struct Target {
    AssetsResource* resource;
    AssetsResourceVariant* variant;
  };
  // A bundle file being read for a request; kept so a shut-down can end the request.
  struct BundleLoad {
    // Weak, so an entry in the list does not keep an abandoned request alive. Lock it and test for
    // null before use.
    std::weak_ptr<BundleRequest> request;
    // Shared, so the engine's load object lives at least as long as its entry in the list.
    std::shared_ptr<::Engine::AssetBundleLoad> load;
  };
  Config::AssetsConfigNode& Node();
  Target Find(std::string_view resource, Variant variant);
  std::string AddressOf(const AssetsResourceVariant& variant) const;
  bool IsPackedCopyUpToDate(const AssetsResourceVariant& variant) const;
  bool IsUpToDate(const Target& target);
  std::optional<std::string> OldCachePathIfUpToDate(const Target& target);
  void ClearCache();
  void LoadConfigured(const std::shared_ptr<AssetRequest>& request, Target target);
  void DownloadForLoad(const std::shared_ptr<AssetRequest>& request, const std::string& url, const std::string& cachePath,
                       std::uint32_t version, AssetsResourceVariant* variant);
  void LoadFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& relativePath,
                    Utility::TargetDirectory folder);
  void LoadTextureFile(TextureRequest& request, const std::string& relativePath, Utility::TargetDirectory folder);
  // Takes the shared pointer, where LoadTextureFile makes do with a reference, because the weak
  // pointer in BundleLoad can only be made from a shared owner.
  void LoadBundleFile(const std::shared_ptr<BundleRequest>& request, const std::string& relativePath,
                      Utility::TargetDirectory folder);
  void EndBundleLoadsForShutDown();
  // Request appears only in the return type and must be named by the caller, as in
  // NewRequest<TextureRequest>(ended, progressUpdated). Callback is deduced, so both arguments
  // need the same type.
  template <typename Request, typename Callback>
  std::shared_ptr<Request> NewRequest(Callback ended, Callback progressUpdated);
  template <typename Request, typename Callback>
  std::shared_ptr<Request> LoadTemporary(const std::string& url, std::uint32_t version, Callback ended,
                                         Callback progressUpdated);

  // Stays null unless the constructor received a node.
  std::shared_ptr<Config::AssetsConfigNode> givenNode_;
  std::shared_ptr<Config::AssetsConfigNode> configNode_;
  std::vector<std::string> defaultVariants_;
  std::vector<BundleLoad> bundleLoads_;
};

}  // namespace Velmora::Assets
