#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "framework/assets/i_asset_file_download_request.h"
#include "framework/crosspromo/downloads/asset_request.h"
#include "framework/crosspromo/downloads/request_priority_queue.h"

namespace Velmora::CrossPromo {

struct AdData;

// Brings the creatives of queued ads onto the device through the assets service's temporary cache:
// one request per remote address however many ads use it, started by priority with at most
// MaximumActiveDownloads running. An arriving file's path is written into every ad waiting for it.
//
// Main thread only: the assets service answers there, and so do the queues that call in.
class AssetsDownloadManager {
 public:
  static constexpr std::int32_t kDefaultMaximumActiveDownloads = 3;
  static constexpr std::uint32_t kResourceVersion = 1;

  AssetsDownloadManager() = default;
  AssetsDownloadManager(const AssetsDownloadManager&) = delete;
  AssetsDownloadManager& operator=(const AssetsDownloadManager&) = delete;

  // A request for the address waits for a free slot (running, finished and failed ones do not).
  bool IsQueued(const std::string& assetUrl) const { return queue_.Contains(assetUrl); }
  // The address was tried in this run and gave no file.
  bool HasFailed(const std::string& assetUrl) const;

  // Asks for the file of `element`: its content creative, or its host page when `isContent` is
  // false. Lower priorities start first.
  void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                          std::int32_t priority);
  // Starts the first waiting request when a slot is free and the assets service is there.
  void ProcessNextQueueElement();
  // Drops every waiting request, so a later request for one of them downloads it after all. Running
  // downloads go on and still deliver.
  void StopAllDownloads();

  // Hears the address of every download that ended without a file, after its slot came back, so the
  // queues that wait on it can move their prefetch past it.
  void SetFailureHandler(std::function<void(const std::string& remoteUrl)> handler) { onFailed_ = std::move(handler); }

  std::int32_t MaximumActiveDownloads() const { return maximumActiveDownloads_; }
  void SetMaximumActiveDownloads(std::int32_t value) { maximumActiveDownloads_ = value; }
  std::int32_t ActiveDownloads() const { return activeDownloads_; }
  std::size_t WaitingDownloads() const { return queue_.Count(); }
  // The request of an address, or null.
  std::shared_ptr<const AssetRequest> FindRequest(const std::string& remoteUrl) const;

 private:
  void OnContentAssetDownloadSucceeded(const std::string& requestedUrl, const Assets::IAssetFileDownloadRequest::Pointer& download);
  void OnContentAssetDownloadFailed(const std::string& requestedUrl, const Assets::IAssetFileDownloadRequest::Pointer& download);
  // Gives the request's slot back, once.
  void FinishRequest(const std::string& url);
  static void WritePath(AdData& element, bool isContent, const std::string& path);

  std::map<std::string, std::shared_ptr<AssetRequest>, std::less<>> requests_;
  RequestPriorityQueue queue_;
  // Remote addresses of the downloads holding a slot.
  std::set<std::string, std::less<>> running_;
  std::int32_t activeDownloads_ = 0;
  std::int32_t maximumActiveDownloads_ = kDefaultMaximumActiveDownloads;
  std::function<void(const std::string&)> onFailed_;
  // Completions check it: the assets service may answer after the manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Velmora::CrossPromo
