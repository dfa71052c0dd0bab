/*
 * Keeps one shared record per remote address. A request enters through QueueAssetDownload, leaves
 * the priority queue in ProcessNextQueueElement and ends in a completion handler, which gives the
 * slot back and starts the next waiting request. Records of finished and failed addresses stay in
 * requests_, so a finished one is answered from its record and a failed one is not queued again.
 * An answer can arrive inside the call that starts the download, so the state is settled before
 * that call.
 */
#include "framework/crosspromo/downloads/assets_download_manager.h"

#include <algorithm>
#include <exception>

#include "framework/assets/i_assets_service.h"
#include "framework/core/core.h"
#include "framework/core/log/log.h"
#include "framework/crosspromo/error_text.h"
#include "framework/crosspromo/queues/ad_data.h"

namespace Velmora::CrossPromo {

namespace {
constexpr const char* kReceived = "[CP] Received asset {0} {1}";
constexpr const char* kUnknownRequest = "[CP] Could not find matching request for url {0}";
constexpr const char* kFailed = "[CP] Could not download asset {0}";
constexpr const char* kNoAssetsService = "[CP] The assets service is not available: creatives wait for it";
constexpr const char* kStartFailed = "[CP] Could not start the download of asset {0}\n{1}";
}  // namespace

bool AssetsDownloadManager::HasFailed(const std::string& assetUrl) const {
  const auto found = requests_.find(assetUrl);
  return found != requests_.end() && found->second->failed;
}

std::shared_ptr<const AssetRequest> AssetsDownloadManager::FindRequest(const std::string& remoteUrl) const {
  const auto found = requests_.find(remoteUrl);
  return found == requests_.end() ? nullptr : found->second;
}

void AssetsDownloadManager::WritePath(AdData& element, bool isContent, const std::string& path) {
  if (isContent) {
    element.localContentAssetUrl = path;
  } else {
    element.localHostAssetUrl = path;
  }
}

void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& element, std::int32_t priority) {
  if (const auto found = requests_.find(remoteUrl); found != requests_.end()) {
    AssetRequest& request = *found->second;
    // A repeated ask for the same ad must not list it twice. An entry whose ad is gone locks to
    // null and so does not match a live ad.
    const bool known = std::any_of(request.elements.begin(), request.elements.end(),
                                   [&](const std::weak_ptr<AdData>& waiting) { return waiting.lock() == element; });
    if (!known) request.elements.push_back(element);
    if (!request.localUrl.empty()) {
      // The file is already here and no further completion will come for this ad, so its path is
      // written at once.
      if (element) WritePath(*element, isContent, request.localUrl);
    } else if (!request.isBeingDownloaded && queue_.Contains(remoteUrl)) {
      const double current = queue_.Priority(remoteUrl).value_or(priority);
      // Another ask for a waiting address moves it forward by halving the smaller priority:
      // waiting at 2 and asked again at 2 gives 1, a third ask at 2 gives 0.5.
      queue_.SetPriority(remoteUrl, std::min(current / 2.0, priority / 2.0));
    }
  } else {
    auto request = std::make_shared<AssetRequest>();
    request->remoteUrl = remoteUrl;
    request->isContent = isContent;
    request->elements.push_back(element);
    requests_.emplace(remoteUrl, request);
    queue_.Add(request, priority);
  }
  ProcessNextQueueElement();
}

void AssetsDownloadManager::ProcessNextQueueElement() {
  if (activeDownloads_ >= maximumActiveDownloads_ || queue_.Count() == 0) return;
  // A slot is taken only when there is a service to fill it, so a missing service leaves the
  // requests waiting instead of holding slots that never come back.
  const auto assets = Core::GetService<Assets::IAssetsService>();
  if (!assets) {
    Log::Warning(kNoAssetsService);
    return;
  }
  auto request = queue_.PopFirst();
  // The slot is counted and the address entered in running_ before the service is called, because
  // an answer inside that call runs FinishRequest, which frees a slot only for an address it finds
  // there.
  ++activeDownloads_;
  request->isBeingDownloaded = true;
  const std::string url = request->remoteUrl;
  running_.insert(url);
  // Weak on purpose: callbacks holding the shared pointer itself would keep the flag alive, and
  // the check would pass after the manager is gone.
  std::weak_ptr<bool> alive = alive_;
  try {
    // A cached file answers inside this call, which comes back here for the next waiting request.
    assets->DownloadTemporaryResource(
        url, kResourceVersion, {},
        [this, alive, url](const Assets::IAssetFileDownloadRequest::Pointer& download) {
          if (alive.lock()) OnContentAssetDownloadSucceeded(url, download);
        },
        [this, alive, url](const Assets::IAssetFileDownloadRequest::Pointer& download) {
          if (alive.lock()) OnContentAssetDownloadFailed(url, download);
        });
  } catch (const std::exception& error) {
    Log::ErrorFormat(kStartFailed, url, ErrorText(error));
    // A start that threw is settled here in the same order as a failed download: mark it, free the
    // slot, start the next request, then tell the handler.
    request->failed = true;
    FinishRequest(url);
    ProcessNextQueueElement();
    if (onFailed_) onFailed_(url);
  }
}

void AssetsDownloadManager::OnContentAssetDownloadSucceeded(const std::string& requestedUrl,
                                                            const Assets::IAssetFileDownloadRequest::Pointer& download) {
  const std::string url = download ? download->FileUrl() : requestedUrl;
  const std::string path = download ? download->DestinationPath() : std::string();
  Log::InfoFormat(kReceived, url, path);
  if (const auto found = requests_.find(url); found != requests_.end()) {
    AssetRequest& request = *found->second;
    request.localUrl = path;
    for (const auto& waiting : request.elements) {
      // Ads destroyed while the file was on its way lock to null and are skipped.
      if (auto element = waiting.lock()) WritePath(*element, request.isContent, path);
    }
  } else {
    Log::WarningFormat(kUnknownRequest, url);
  }
  // The slot is given back under the requested address, since that is what running_ holds,
  // whatever address the download reports.
  FinishRequest(requestedUrl);
  ProcessNextQueueElement();
}

void AssetsDownloadManager::OnContentAssetDownloadFailed(const std::string& requestedUrl,
                                                         const Assets::IAssetFileDownloadRequest::Pointer& download) {
  const std::string url = download ? download->FileUrl() : requestedUrl;
  // Marked before the handler runs, so a queue that walks its ads in answer sees HasFailed and
  // passes this address.
  if (const auto found = requests_.find(requestedUrl); found != requests_.end()) found->second->failed = true;
  FinishRequest(requestedUrl);
  Log::ErrorFormat(kFailed, url);
  ProcessNextQueueElement();
  if (onFailed_) onFailed_(requestedUrl);
}

void AssetsDownloadManager::FinishRequest(const std::string& url) {
  // Nothing is erased when the address no longer holds a slot, for example when the service
  // answered and then threw, so the count drops once per started download.
  if (running_.erase(url) == 0) return;
  --activeDownloads_;
}

void AssetsDownloadManager::StopAllDownloads() {
  // Only waiting records go; those of running downloads stay in requests_, where their completions
  // look them up.
  for (const auto& request : queue_.Clear()) requests_.erase(request->remoteUrl);
}

}  // namespace Velmora::CrossPromo
