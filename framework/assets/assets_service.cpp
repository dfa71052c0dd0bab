/*
 * Serves assets from the nearest place with a recent enough version: the copy packed in streaming
 * assets, then the cache, then the server. Find turns ids into a Target that points into the
 * configuration node, while temporary assets are known by their address alone. Loads go through
 * LoadConfigured or LoadTemporary, then DownloadForLoad if needed, and end in LoadFromFile. A
 * variant's DownloadRequest marks its download in flight, for loads and plain downloads alike.
 * OnInitialize must come first, as Node() throws without the node it sets.
 */
#include "framework/assets/assets_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/main_thread.h"
#include "engine/resources/asset_bundle.h"
#include "engine/routine/routine.h"
#include "engine/ui/texture_image.h"
#include "framework/assets/asset_file_download_request.h"
#include "framework/assets/assets_records.h"
#include "framework/assets/assets_request_status_code.h"
#include "framework/assets/assets_utility.h"
#include "framework/assets/cache.h"
#include "framework/core/config/config.h"
#include "framework/core/core.h"
#include "framework/core/exceptions/argument_exception.h"
#include "framework/core/exceptions/exceptions.h"
#include "framework/core/log/log.h"
#include "framework/core/loop_host/i_loop_host_service.h"
#include "framework/core/utility/file_utility.h"
#include "framework/core/utility/format.h"

namespace Velmora::Assets {

namespace {

using Utility::FileUtility;
using Utility::Format;
using Utility::TargetDirectory;
using Code = AssetsRequestStatusCode;

constexpr std::string_view kUnknownVariantError = "Variant with identifier \"{0}\" does not exist in \"{1}\" resource.";
constexpr std::string_view kNoDefaultVariantError =
    "Resource with identifier \"{0}\" contains at least one variant. None from default variants were found. Use "
    "GetVariant with variantName instead.";
constexpr std::string_view kNoActiveRequestWarning = "There is no asset download request being active for the resource: {0}.";
constexpr std::string_view kNoActiveVariantRequestWarning =
    "There is no asset download request being active for the resource: {0} with variant {1}.";
constexpr std::string_view kPackedHigherWarning =
    "Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause unexpected error in future "
    "updates.";
constexpr std::string_view kFromStreamingInfo = "Loading resource \"{0}\"{1} from streaming assets...";
constexpr std::string_view kMovingInfo = "Moving resource \"{0}\"{1} to the new path...";
constexpr std::string_view kDownloadingInfo = "Downloading resource \"{0}\"{1} from remote server...";
constexpr std::string_view kFromCacheInfo = "Loading resource \"{0}\"{1} from local cache...";
constexpr std::string_view kFromMemoryInfo = "Loading asset bundle \"{0}\" from memory...";
constexpr std::string_view kTemporaryFromCacheInfo = "Will load resource '{0}' from local cache under path '{1}'.";
constexpr std::string_view kTemporaryDownloadInfo = "Will download resource '{0}' from remote server.";
constexpr std::string_view kReadAsNullWarning = "Resource \"{0}\" is read as null, please check if file exist.";
constexpr std::string_view kLoadedTextureInfo = "Loaded Texture from path {0}.";
constexpr std::string_view kMoveRefusedWarning = "Resource \"{0}\"{1} stays at its old cache path '{2}'.";

// Follows the quoted resource name in log messages, so it brings its own leading space: ` variant
// "hd"`. It is empty for a variant without an identifier.
std::string LabelOf(const AssetsResourceVariant& variant) {
  return variant.identifier.empty() ? std::string() : " variant \"" + variant.identifier + "\"";
}

// The variant's current request is released once its download's outcome is handled.
void Release(AssetsResourceVariant* variant, const std::shared_ptr<AssetRequest>& request) {
  // Clears the pointer only if it still holds this request, so a late report cannot drop a newer
  // one. Temporary downloads pass a null variant.
  if (variant != nullptr && variant->DownloadRequest == request) variant->DownloadRequest.reset();
}

}  // namespace

// --- Start-up and shut-down ---

void AssetsService::OnInitialize() {
  // The records must be registered before the configuration node is read through them.
  EnsureAssetsRecordsRegistered();
  configNode_ = givenNode_;
  // A node given beforehand wins over the configuration's, and an empty one stands in when there
  // is neither, so configNode_ is set from here on, as ClearCache needs.
  if (!configNode_) {
    if (auto config = Core::Config()) configNode_ = config->GetDeserializedPropertyTree<Config::AssetsConfigNode>(Config::AssetsConfigNode::ConfigKey);
  }
  if (!configNode_) configNode_ = std::make_shared<Config::AssetsConfigNode>();
  defaultVariants_.clear();
  ClearCache();
  SetInitialized(true);
}

void AssetsService::OnDeinitialize() {
  defaultVariants_.clear();
  EndBundleLoadsForShutDown();
  if (configNode_) {
    for (AssetsResource& resource : configNode_->resources) {
      auto cancel = [](AssetsResourceVariant& variant) {
        // `request` is a copy of the shared pointer, because cancelling may bring the download's
        // failure report at once, and that resets the variant's own pointer.
        if (auto request = variant.DownloadRequest; request && request->State() == AssetRequestState::Downloading) {
          request->CancelDownload();
        }
      };
      if (resource.HasVariants()) {
        for (AssetsResourceVariant& variant : resource.variants) cancel(variant);
      } else {
        cancel(resource.defaultVariant);
      }
    }
  }
  // Download handlers test configNode_ before they touch their variant pointer, which points into
  // this node. It goes only after the cancels above, which walk its resources.
  configNode_.reset();
  SetInitialized(false);
}

// The two folders follow different rules: a configured entry stays as long as some variant still
// maps to its path, a temporary one as long as it was used recently. Needs configNode_ to be set.
void AssetsService::ClearCache() {
  std::vector<std::string> configured;
  for (const AssetsResource& resource : configNode_->resources) {
    if (resource.HasVariants()) {
      for (const auto& variant : resource.variants) configured.push_back(AssetsUtility::GetVariantCachePath(resource, variant));
    } else {
      configured.push_back(AssetsUtility::GetVariantCachePath(resource, resource.defaultVariant));
    }
  }
  // Entries are compared by base path: the recorded extension is no part of a configured path.
  for (const Cache::CachedFile& file : Cache::GetFilesInDirectory(AssetsUtility::ResourcesRelativePath)) {
    if (std::find(configured.begin(), configured.end(), file.basePath) != configured.end()) continue;
    Log::Info(Format(kRemovedUndefinedInfo, file.dataPath));
    Cache::DeleteFile(file.basePath, true);
  }
  const auto now = ::Engine::Clock::Now();
  const auto retention = configNode_->TemporaryResourcesRetentionTimeSpan();
  for (const Cache::CachedFile& file : Cache::GetFilesInDirectory(AssetsUtility::TemporaryFilesRelativePath)) {
    auto lastUse = Cache::GetLastAccessTimeToFile(file.dataPath);
    // An entry exactly as old as the retention time is kept; one with no known last use is
    // removed.
    if (lastUse && now - *lastUse <= retention) continue;
    Log::Info(Format(kRemovedUnusedInfo, file.dataPath));
    Cache::DeleteFile(file.basePath, false);
  }
}

// --- Finding things ---

Config::AssetsConfigNode& AssetsService::Node() {
  if (!configNode_) throw std::logic_error("The assets service is not initialized.");
  return *configNode_;
}

// Returns pointers into the configuration node, so a Target is valid only while the node and its
// lists stay as they are. It throws for an unknown resource or variant and does not return null
// pointers.
AssetsService::Target AssetsService::Find(std::string_view resourceId, Variant variantId) {
  auto& resources = Node().resources;
  auto resource = std::find_if(resources.begin(), resources.end(), [&](const auto& r) { return r.identifier == resourceId; });
  if (resource == resources.end()) throw ArgumentException(Format(kUnknownResourceError, resourceId));
  if (variantId) {
    // An explicit variant is looked for only in the list, so naming one on a resource without
    // variants throws.
    auto& variants = resource->variants;
    auto variant = std::find_if(variants.begin(), variants.end(), [&](const auto& v) { return v.identifier == *variantId; });
    if (variant == variants.end()) throw ArgumentException(Format(kUnknownVariantError, *variantId, resourceId));
    return {&*resource, &*variant};
  }
  if (!resource->HasVariants()) return {&*resource, &resource->defaultVariant};
  // The configuration's order decides, not the order of the defaults: variants "sd", "hd" with
  // defaults "hd", "sd" give "sd".
  for (AssetsResourceVariant& variant : resource->variants) {
    if (std::find(defaultVariants_.begin(), defaultVariants_.end(), variant.identifier) != defaultVariants_.end()) {
      return {&*resource, &variant};
    }
  }
  throw ArgumentException(Format(kNoDefaultVariantError, resourceId));
}

// A variant's own server replaces the shared one as soon as it has an address; the variant's
// relative path is appended either way.
std::string AssetsService::AddressOf(const AssetsResourceVariant& variant) const {
  const AssetsServerConfig& server =
      variant.customServerConfig.url.empty() ? configNode_->serverConfig : variant.customServerConfig;
  return AssetsUtility::CombineUri(server.url, variant.serverRelativePath);
}

// A newer packed copy counts too: with version 3 required, a packed 3 or 4 will do and a 2 will
// not. The disk is asked last, only when the versions fit.
bool AssetsService::IsPackedCopyUpToDate(const AssetsResourceVariant& variant) const {
  return !variant.streamingAssetsPath.empty() && variant.versionInStreamingAssets >= variant.requiredVersion &&
         FileUtility::FileExists(variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
}

bool AssetsService::IsUpToDate(const Target& target) {
  return IsPackedCopyUpToDate(*target.variant) ||
         Cache::IsCachedVersionUpToDate(AssetsUtility::GetVariantCachePath(*target.resource, *target.variant),
                                        target.variant->requiredVersion);
}

// Looks for a current copy stored under a path made from the server path instead of the variant's
// present cache path. Callers try to move such a copy, which saves a download.
std::optional<std::string> AssetsService::OldCachePathIfUpToDate(const Target& target) {
  if (target.variant->serverRelativePath.empty()) return std::nullopt;
  std::string oldPath = AssetsUtility::GetFilePathInCache(target.variant->serverRelativePath);
  // When both schemes give the same path there is nothing to move.
  if (oldPath == AssetsUtility::GetVariantCachePath(*target.resource, *target.variant)) return std::nullopt;
  if (!AssetsUtility::IsSafeCachePath(oldPath) || !Cache::IsCachedVersionUpToDate(oldPath, target.variant->requiredVersion)) {
    return std::nullopt;
  }
  return oldPath;
}

// Like the other lookups by id, this throws for an unknown resource instead of answering false.
bool AssetsService::IsDownloadingResource(std::string_view resource, Variant variant) {
  return Find(resource, variant).variant->IsDownloading();
}

std::shared_ptr<AssetRequest> AssetsService::GetCurrentDownloadRequest(std::string_view resource, Variant variant) {
  return Find(resource, variant).variant->DownloadRequest;
}

void AssetsService::CancelDownload(std::string_view resource, Variant variant) {
  auto request = Find(resource, variant).variant->DownloadRequest;
  if (!request) {
    if (variant) {
      Log::Warning(Format(kNoActiveVariantRequestWarning, resource, *variant));
    } else {
      Log::Warning(Format(kNoActiveRequestWarning, resource));
    }
    return;
  }
  // A request that has gone on to loading is left alone, without a warning.
  if (request->State() == AssetRequestState::Downloading) request->CancelDownload();
}

bool AssetsService::IsResourceUpToDate(std::string_view resource, Variant variant) {
  return IsUpToDate(Find(resource, variant));
}

// Removes only the cache entry. With a packed copy that is recent enough, IsResourceUpToDate still
// answers true afterwards.
void AssetsService::DeleteCachedResource(std::string_view resource, Variant variant) {
  Target target = Find(resource, variant);
  Cache::DeleteFile(AssetsUtility::GetVariantCachePath(*target.resource, *target.variant), true);
}

std::string AssetsService::GetCachedResourcePath(std::string_view resource, Variant variant) {
  Target target = Find(resource, variant);
  // This is the base path, without the data file's extension, and it is returned whether or not
  // anything is stored there. It is empty when the cache gives no absolute path.
  return Cache::AbsolutePath(AssetsUtility::GetVariantCachePath(*target.resource, *target.variant)).value_or(std::string());
}

// --- Downloads without loading ---

void AssetsService::DownloadResource(std::string_view resource, Variant variant, ProgressCallback progress,
                                     DownloadCallback succeeded, DownloadCallback failed) {
  // The cases below are tried in order: current already, current under the old path, download in
  // flight, and only then a new download. The first three report to the callbacks before this
  // method returns.
  Target target = Find(resource, variant);
  const std::string url = AddressOf(*target.variant);
  const std::string cachePath = AssetsUtility::GetVariantCachePath(*target.resource, *target.variant);
  const std::string label = LabelOf(*target.variant);
  // Captures by reference, which holds because it is called only before this method returns. The
  // record is finalized before `succeeded` sees it.
  auto reportSuccess = [&](const std::string& path) {
    auto record = AssetFileDownloadRequest::Create(url, path, target.variant->requiredVersion, Node().timeout);
    if (progress) progress(1.0f);
    record->FinalizeWithoutDownload(true, Code::Success);
    if (succeeded) succeeded(record);
  };
  if (IsUpToDate(target)) {
    // DataPathOf gives the name with its extension; where it has none to give, the base path is
    // reported.
    reportSuccess(Cache::DataPathOf(cachePath).value_or(cachePath));
    return;
  }
  if (auto oldPath = OldCachePathIfUpToDate(target)) {
    Log::Info(Format(kMovingInfo, target.resource->identifier, label));
    if (Cache::MoveFile(*oldPath, cachePath)) {
      reportSuccess(Cache::DataPathOf(cachePath).value_or(cachePath));
    } else {
      Log::Warning(Format(kMoveRefusedWarning, target.resource->identifier, label, *oldPath));
      // A refused move is still a success, as the old copy is current; the record just carries the
      // old path.
      reportSuccess(Cache::DataPathOf(*oldPath).value_or(*oldPath));
    }
    return;
  }
  if (target.variant->IsDownloading()) {
    // A second caller does not join the running download. It gets a record of its own that has
    // failed with AlreadyDownloading, and the first download goes on undisturbed.
    auto record = AssetFileDownloadRequest::Create(url, cachePath, target.variant->requiredVersion, Node().timeout);
    record->FinalizeWithoutDownload(false, Code::AlreadyDownloading);
    if (progress) progress(1.0f);
    if (failed) failed(record);
    return;
  }
  // This request only tracks the download. Storing it on the variant lets
  // GetCurrentDownloadRequest and CancelDownload reach it, and also keeps it alive, since the
  // handlers below hold it weakly.
  auto request = std::make_shared<AssetRequest>();
  request->SetState(AssetRequestState::Downloading);
  target.variant->DownloadRequest = request;
  auto record = AssetFileDownloadRequest::Create(url, cachePath, target.variant->requiredVersion, Node().timeout);
  request->FileDownloadRequest = record;
  AssetsResourceVariant* variantPtr = target.variant;
  // The request owns the record, so a strong reference in the record's events would make a cycle
  // that frees neither.
  std::weak_ptr<AssetRequest> weak = request;
  record->ProgressChanged += [weak](float value) {
    // Once cancelled, the request keeps the progress of 1 it ended with.
    if (auto r = weak.lock(); r && !r->IsDone()) r->SetProgress(value);
  };
  // The request ends from the record's final outcome, so a sidecar that could not be written
  // fails it too.
  AssetFileDownloadRequest* recordPtr = record.get();
  // Finalized is raised before the caller's callbacks, so the variant is free again by the time
  // they run and they may start another download of it. The release also happens after a cancel,
  // which is why it comes before the IsDone test. The plain recordPtr is valid here because the
  // record itself raises the event.
  record->Finalized += [this, weak, variantPtr, recordPtr] {
    auto r = weak.lock();
    if (!r) return;
    if (configNode_) Release(variantPtr, r);
    if (r->IsDone()) return;
    if (recordPtr->IsSuccessful()) {
      r->SetStatusCode(Code::Success);
      r->Finish(true);
    } else {
      r->SetError(recordPtr->Error());
      r->SetStatusCode(recordPtr->StatusCode());
      r->Finish(false);
    }
    r->SetState(AssetRequestState::Idle);
  };
  Log::Info(Format(kDownloadingInfo, target.resource->identifier, label));
  record->StartDownload(std::move(progress), std::move(succeeded), std::move(failed));
}

// --- Temporary resources ---

void AssetsService::DownloadTemporaryResource(const std::string& url, std::uint32_t version, ProgressCallback progress,
                                              DownloadCallback succeeded, DownloadCallback failed) {
  if (url.empty()) {
    Log::Error(Format(kInvalidUrlError, url));
    if (progress) progress(1.0f);
    // There is no record for an empty address, so `failed` must be ready for a null argument.
    if (failed) failed(nullptr);
    return;
  }
  Cache::CachedUrl cached = Cache::GetCachedFilePathForUrl(url, version);
  if (cached.upToDate && cached.path) {
    // Counts as a use, which puts off the entry's removal by ClearCache.
    Cache::MarkUsed(*cached.path);
    if (progress) progress(1.0f);
    auto record = AssetFileDownloadRequest::Create(url, *cached.path, version, Node().timeout);
    record->FinalizeWithoutDownload(true, Code::Success);
    if (succeeded) succeeded(record);
    return;
  }
  Log::Info(Format(kDownloadingUrlInfo, url));
  // Always into the extension-less name: the download adds the extension of its own answer.
  auto record = AssetFileDownloadRequest::Create(url, AssetsUtility::GetTemporaryCacheBasePath(url), version, Node().timeout);
  record->StartDownload(std::move(progress), std::move(succeeded), std::move(failed));
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t version) {
  return Cache::GetCachedFilePathForUrl(url, version).upToDate;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
  Cache::DeleteFile(AssetsUtility::GetTemporaryCacheBasePath(url), true);
}

// Takes no version: a stored copy with a sidecar will do, however old. Asking for the path counts
// as a use of the file.
std::optional<std::string> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) {
  Cache::UrlLookup lookup = Cache::GetTemporaryCachePathForUrl(url);
  if (!lookup.metadata) return std::nullopt;
  Cache::MarkUsed(lookup.path);
  return Cache::AbsolutePath(lookup.path);
}

// --- Loads ---

template <typename Request, typename Callback>
std::shared_ptr<Request> AssetsService::NewRequest(Callback ended, Callback progressUpdated) {
  auto request = std::make_shared<Request>();
  // The callbacks are attached before any work begins, because a request may finish while the load
  // call is still running.
  if (ended) request->Finished += [ended](const std::shared_ptr<Request>& r) { ended(r); };
  if (progressUpdated) request->ProgressUpdated += [progressUpdated](const std::shared_ptr<Request>& r) { progressUpdated(r); };
  return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTexture(std::string_view resource, Variant variant,
                                                           TextureCallback ended, TextureCallback progressUpdated) {
  Target target = Find(resource, variant);
  auto request = NewRequest<TextureRequest>(std::move(ended), std::move(progressUpdated));
  // A texture already on disk is read and decoded within this call, so `ended` can run before the
  // caller has the returned request.
  LoadConfigured(request, target);
  return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadBundle(std::string_view resource, Variant variant,
                                                         BundleCallback ended, BundleCallback progressUpdated) {
  Target target = Find(resource, variant);
  auto request = NewRequest<BundleRequest>(std::move(ended), std::move(progressUpdated));
  // A bundle already in memory under this name is shared as it is, before any look at versions or
  // files, and the request is finished on return.
  if (!target.variant->resourceName.empty()) {
    if (auto loaded = ::Engine::AssetBundle::FindLoaded(target.variant->resourceName)) {
      Log::Info(Format(kFromMemoryInfo, target.variant->resourceName));
      request->Bundle = loaded;
      request->SetStatusCode(Code::Success);
      request->Finish(true);
      return request;
    }
  }
  LoadConfigured(request, target);
  return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url, std::uint32_t version,
                                                                    TextureCallback ended, TextureCallback progressUpdated) {
  return LoadTemporary<TextureRequest>(url, version, std::move(ended), std::move(progressUpdated));
}

std::shared_ptr<BundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url, std::uint32_t version,
                                                                  BundleCallback ended, BundleCallback progressUpdated) {
  return LoadTemporary<BundleRequest>(url, version, std::move(ended), std::move(progressUpdated));
}

// The shared path of both temporary loads. Only the address and version decide between cache and
// download, as there is no packed copy and no configured variant to ask.
template <typename Request, typename Callback>
std::shared_ptr<Request> AssetsService::LoadTemporary(const std::string& url, std::uint32_t version, Callback ended,
                                                      Callback progressUpdated) {
  auto request = NewRequest<Request>(std::move(ended), std::move(progressUpdated));
  Cache::CachedUrl cached = Cache::GetCachedFilePathForUrl(url, version);
  if (cached.upToDate && cached.path) {
    Log::Info(Format(kTemporaryFromCacheInfo, url, *cached.path));
    LoadFromFile(request, *cached.path, Cache::CacheTargetDirectory);
  } else {
    Log::Info(Format(kTemporaryDownloadInfo, url));
    // Without a variant, nothing in the configuration refers to this request, so it can be
    // cancelled only through the request itself.
    DownloadForLoad(request, url, AssetsUtility::GetTemporaryCacheBasePath(url), version, nullptr);
  }
  return request;
}

void AssetsService::LoadConfigured(const std::shared_ptr<AssetRequest>& request, Target target) {
  const AssetsResourceVariant& variant = *target.variant;
  const std::string& id = target.resource->identifier;
  const std::string label = LabelOf(variant);
  if (IsPackedCopyUpToDate(variant)) {
    // A packed version above the required one is still loaded: with 3 required and 5 packed, the
    // only difference is this warning.
    if (variant.versionInStreamingAssets > variant.requiredVersion) Log::Warning(Format(kPackedHigherWarning, id, label));
    Log::Info(Format(kFromStreamingInfo, id, label));
    LoadFromFile(request, variant.streamingAssetsPath, TargetDirectory::StreamingAssets);
    return;
  }
  const std::string cachePath = AssetsUtility::GetVariantCachePath(*target.resource, variant);
  std::optional<std::string> loadFrom;
  // The old location is tried before the present one, so a current copy there is moved over even
  // if the present path has an entry.
  if (auto oldPath = OldCachePathIfUpToDate(target)) {
    Log::Info(Format(kMovingInfo, id, label));
    if (Cache::MoveFile(*oldPath, cachePath)) {
      loadFrom = cachePath;
    } else {
      Log::Warning(Format(kMoveRefusedWarning, id, label, *oldPath));
      // When the move is refused the copy is still current, so it is loaded from where it lies.
      loadFrom = *oldPath;
    }
  } else if (Cache::IsCachedVersionUpToDate(cachePath, variant.requiredVersion)) {
    loadFrom = cachePath;
  }
  if (loadFrom) {
    Log::Info(Format(kFromCacheInfo, id, label));
    // loadFrom is a base path; the data file's real name, with its extension, comes from the
    // cache.
    LoadFromFile(request, Cache::DataPathOf(*loadFrom).value_or(*loadFrom), Cache::CacheTargetDirectory);
    return;
  }
  if (variant.IsDownloading()) {
    request->SetStatusCode(Code::AlreadyDownloading);
    request->SetState(AssetRequestState::Idle);
    // The error must be set before Finish, which would otherwise turn the AlreadyDownloading code
    // into UnknownError.
    request->SetError(std::string(kAlreadyDownloadingError));
    request->Finish(false);
    return;
  }
  Log::Info(Format(kDownloadingInfo, id, label));
  DownloadForLoad(request, AddressOf(variant), cachePath, variant.requiredVersion, target.variant);
}

// Downloads into the cache and, on success, loads the stored file into the same request, which
// moves from Downloading to Loading. A null `variant` means a temporary asset.
void AssetsService::DownloadForLoad(const std::shared_ptr<AssetRequest>& request, const std::string& url,
                                    const std::string& cachePath, std::uint32_t version, AssetsResourceVariant* variant) {
  request->SetState(AssetRequestState::Downloading);
  if (variant != nullptr) variant->DownloadRequest = request;
  auto record = AssetFileDownloadRequest::Create(url, cachePath, version, Node().timeout);
  request->FileDownloadRequest = record;
  // The record's callbacks hold the request weakly, since the request owns the record. If nobody
  // keeps the request, the download still runs to its end and fills the cache, but nothing is
  // loaded.
  std::weak_ptr<AssetRequest> weak = request;
  auto progress = [weak](float value) {
    if (auto r = weak.lock(); r && !r->IsDone()) r->SetProgress(value);
  };
  auto succeeded = [this, weak, variant](const IAssetFileDownloadRequest::Pointer& done) {
    auto r = weak.lock();
    if (!r) return;
    // A request that ended in the meantime skips the load, and the file stays in the cache.
    // Otherwise loading starts before the variant lets go of the request; a texture has then
    // finished, and its listeners have run, by the time of the release.
    if (!r->IsDone()) LoadFromFile(r, done->DownloadedFileLocation(), Cache::CacheTargetDirectory);
    if (configNode_) Release(variant, r);
  };
  auto failed = [this, weak, variant](const IAssetFileDownloadRequest::Pointer& done) {
    auto r = weak.lock();
    if (!r) return;
    // Comes before the IsDone test, so that a cancelled request is released as well. The local `r`
    // keeps it alive after that.
    if (configNode_) Release(variant, r);
    // A cancelled request has finished already; the download's own end changes nothing.
    if (r->IsDone()) return;
    r->SetError(done->Error());
    r->SetStatusCode(done->StatusCode());
    r->SetState(AssetRequestState::Idle);
    r->Finish(false);
  };
  record->StartDownload(progress, succeeded, failed);
}

// Picks the loader by the request's actual type. A texture is finished when this returns, whereas
// a bundle usually goes on loading over later frames.
void AssetsService::LoadFromFile(const std::shared_ptr<AssetRequest>& request, const std::string& relativePath,
                                 TargetDirectory folder) {
  request->SetState(AssetRequestState::Loading);
  // Only cache entries have their use recorded; packed files do not take part in the clean-up.
  if (folder == Cache::CacheTargetDirectory) Cache::MarkUsed(relativePath);
  if (auto texture = std::dynamic_pointer_cast<TextureRequest>(request)) {
    LoadTextureFile(*texture, relativePath, folder);
  } else if (auto bundle = std::dynamic_pointer_cast<BundleRequest>(request)) {
    LoadBundleFile(bundle, relativePath, folder);
  } else {
    // A plain AssetRequest can only follow a download and has no place for a loaded asset.
    request->SetState(AssetRequestState::Idle);
    Exceptions::Throw(ArgumentException("Unsupported AssetRequest type: Velmora.Assets.AssetRequest."));
  }
}

void AssetsService::LoadTextureFile(TextureRequest& request, const std::string& relativePath, TargetDirectory folder) {
  auto bytes = FileUtility::ReadBinaryFile(relativePath, folder);
  if (!bytes) Log::Warning(Format(kReadAsNullWarning, relativePath));
  // A missing file, an empty one and one that does not decode all leave LoadedTexture null, and so
  // share the failure below.
  if (bytes && !bytes->empty()) request.LoadedTexture = ::Engine::TextureImage::Decode(relativePath, *bytes);
  if (!request.LoadedTexture) {
    request.SetError(std::string(kTextureDecodeError));
    request.SetStatusCode(Code::ResourceLoadFailed);
    request.Finish(false);
    return;
  }
  Log::Info(Format(kLoadedTextureInfo, relativePath));
  request.SetStatusCode(Code::Success);
  request.Finish(true);
}

namespace {

// Finish sets the progress to 1 again, so listeners see 0 and then 1. Both callers make sure the
// request is not done yet, because the fields here are written even where Finish would do nothing.
void FinishForShutDown(BundleRequest& request) {
  request.Bundle.reset();
  request.SetProgress(0.0f);
  request.SetStatusCode(Code::ResourceLoadFailed);
  request.SetError(std::string(AssetsService::kBundleShutDownError));
  request.Finish(false);
}

// A load given up at shut-down still lands on the main thread later; what it brings is nobody's,
// and left loaded it would keep its name from ever loading again.
void UnloadWhenDone(std::shared_ptr<::Engine::AssetBundleLoad> load) {
  // Checks again by posting itself to the main thread until the load is done. The load is passed
  // by value, which keeps it alive between turns. A failed load has no bundle to unload.
  if (load->IsDone()) {
    if (load->Bundle()) load->Bundle()->Unload();
    return;
  }
  ::Engine::PostToMainThread([load = std::move(load)]() mutable { UnloadWhenDone(std::move(load)); });
}

::Engine::Routine WaitForBundle(std::shared_ptr<BundleRequest> request, std::shared_ptr<::Engine::AssetBundleLoad> load) {
  // Looks at the load once a frame. The routine takes both pointers by value, since it outlives
  // the call that started it. The request's own end is tested before the shut-down, so a finished
  // request is not finished again.
  while (!load->IsDone()) {
    if (request->IsDone()) break;
    if (Core::IsDeinitializing()) {
      // A shut-down ends the load as a failure, whatever the request said before.
      FinishForShutDown(*request);
      UnloadWhenDone(load);
      co_return;
    }
    request->SetProgress(load->Progress());
    co_await ::Engine::NextFrame{};
  }
  // The request can end while the load is still running, as EndBundleLoadsForShutDown does; the
  // bundle then has no taker and is unloaded.
  if (request->IsDone()) {
    UnloadWhenDone(load);
    co_return;
  }
  request->Bundle = load->Bundle();
  if (!request->Bundle) {
    request->SetError(std::string(AssetsService::kBundleLoadError));
    request->SetStatusCode(Code::ResourceLoadFailed);
  } else {
    request->SetStatusCode(Code::Success);
  }
  request->Finish(request->StatusCode() == Code::Success);
}

}  // namespace

// The list is emptied before the loop begins, so a listener that starts another bundle load while
// its request is ended adds to the fresh list and does not disturb the one being walked.
void AssetsService::EndBundleLoadsForShutDown() {
  // The loop host stops its routines when it goes, so the waits above may never run again: the
  // requests still loading end here, as failures.
  for (auto& pending : std::exchange(bundleLoads_, {})) {
    auto request = pending.request.lock();
    // Requests that are gone or done need nothing more here. For the rest, finishing first makes a
    // routine that does run again see a finished request.
    if (!request || request->IsDone()) continue;
    FinishForShutDown(*request);
    UnloadWhenDone(pending.load);
  }
}

void AssetsService::LoadBundleFile(const std::shared_ptr<BundleRequest>& request, const std::string& relativePath,
                                   TargetDirectory folder) {
  auto absolute = FileUtility::GetGlobalPathToFile(relativePath, folder);
  auto load = ::Engine::AssetBundle::LoadFromFileAsync(absolute.value_or(std::string()));
  auto loopHost = Core::LoopHost();
  if (!loopHost) {
    request->SetError(std::string(kBundleLoadError));
    request->SetStatusCode(Code::ResourceLoadFailed);
    request->Finish(false);
    return;
  }
  // Each new load clears out the entries whose request is done or gone, so the list does not grow
  // with every bundle loaded.
  std::erase_if(bundleLoads_, [](const BundleLoad& pending) {
    auto waiting = pending.request.lock();
    return !waiting || waiting->IsDone();
  });
  // Recorded before the routine starts, so a shut-down can find the load from its first frame on.
  // The entry holds the request weakly, while the routine holds it strongly until the wait is
  // over.
  bundleLoads_.push_back({request, load});
  loopHost->StartRoutine(WaitForBundle(request, load));
}

}  // namespace Velmora::Assets
