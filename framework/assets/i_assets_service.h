#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/assets/asset_request.h"
#include "framework/assets/i_asset_file_download_request.h"
#include "framework/core/services/core_service.h"

namespace Velmora::Assets {

// Remote files in a versioned cache.
// A facade service: configuration chooses its implementation.
//
// `variant` names a variant of the resource; without it the resource's chosen variant is used (its
// default variant, or the first configured one listed in the default variants). An unknown
// resource or variant throws ArgumentException.
class IAssetsService : public virtual ::Velmora::ICoreService {
 public:
  static constexpr const char* kTypeName = "Velmora.Assets.IAssetsService";
  static constexpr const char* kTypeKey = "assetsServiceType";
  static constexpr const char* kDefaultType = "Velmora.Assets.AssetsService";
  static constexpr bool kFailCoreInitialization = true;

  using Variant = std::optional<std::string_view>;
  using ProgressCallback = IAssetFileDownloadRequest::ProgressCallback;
  using DownloadCallback = IAssetFileDownloadRequest::Callback;
  using TextureCallback = std::function<void(const std::shared_ptr<TextureRequest>&)>;
  using BundleCallback = std::function<void(const std::shared_ptr<BundleRequest>&)>;

  virtual void AddDefaultVariant(std::string variantIdentifier) = 0;
  virtual const std::vector<std::string>& GetDefaultVariants() const = 0;
  virtual bool IsDownloadingResource(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual std::shared_ptr<AssetRequest> GetCurrentDownloadRequest(std::string_view resource,
                                                                  Variant variant = std::nullopt) = 0;
  virtual void CancelDownload(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual bool IsResourceUpToDate(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual void DeleteCachedResource(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual void DownloadResource(std::string_view resource, Variant variant = std::nullopt, ProgressCallback progress = {},
                                DownloadCallback succeeded = {}, DownloadCallback failed = {}) = 0;

  // Exactly one of the two callbacks runs, once, on the main thread; the record's FileUrl is the
  // address and, on success, its DestinationPath the stored file. An empty address gets the
  // failure callback with no record.
  virtual void DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback progress,
                                         DownloadCallback succeeded, DownloadCallback failed) = 0;
  virtual bool IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) = 0;
  virtual void DeleteTemporaryResource(const std::string& url) = 0;

  // Absolute path of the variant's cache entry, whether or not a file is there.
  virtual std::string GetCachedResourcePath(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual std::optional<std::string> GetCachedTemporaryResourcePath(const std::string& url) = 0;

  virtual std::shared_ptr<TextureRequest> LoadTexture(std::string_view resource, Variant variant = std::nullopt,
                                                      TextureCallback ended = {}, TextureCallback progressUpdated = {}) = 0;
  virtual std::shared_ptr<TextureRequest> LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                               TextureCallback ended = {},
                                                               TextureCallback progressUpdated = {}) = 0;
  virtual bool IsBundleUpToDate(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual std::shared_ptr<BundleRequest> LoadBundle(std::string_view resource, Variant variant = std::nullopt,
                                                    BundleCallback ended = {}, BundleCallback progressUpdated = {}) = 0;
  virtual std::shared_ptr<BundleRequest> LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                             BundleCallback ended = {},
                                                             BundleCallback progressUpdated = {}) = 0;
  virtual void DeleteCachedBundle(std::string_view resource, Variant variant = std::nullopt) = 0;
  virtual void DownloadBundle(std::string_view resource, Variant variant = std::nullopt, ProgressCallback progress = {},
                              DownloadCallback succeeded = {}, DownloadCallback failed = {}) = 0;
};

}  // namespace Velmora::Assets
