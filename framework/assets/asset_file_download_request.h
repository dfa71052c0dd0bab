#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "framework/assets/i_asset_file_download_request.h"
#include "framework/core/web/file_download_request.h"

namespace Velmora::Assets {

// Downloads an address into a cache entry (a base path without extension, relative to persistent
// data), names the data file after the answer's content type and writes its sidecar. It reports
// success only once the sidecar is written. Events and callbacks run on the main thread.
class AssetFileDownloadRequest final : public IAssetFileDownloadRequest,
                                       public std::enable_shared_from_this<AssetFileDownloadRequest> {
 public:
  static constexpr std::string_view kAlreadyFinalizedError = "The download process has already been finalized.";
  static constexpr std::string_view kAlreadyStartedError = "The download process has already been started";
  static constexpr std::string_view kMetaWriteFailedError =
      "Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.";
  static constexpr std::string_view kNameFailedError = "Could not give the downloaded asset '{0}' its extension '{1}'.";

  static std::shared_ptr<AssetFileDownloadRequest> Create(std::string fileUrl, std::string relativeSavePath,
                                                          std::uint32_t version, std::int32_t timeoutMs);

  // A record that never downloads: finalized at once, for a file already in the cache (success)
  // or a download refused before it began.
  void FinalizeWithoutDownload(bool successful, std::int32_t statusCode);

  bool IsDone() const override { return isDone_; }
  bool IsSuccessful() const override { return isSuccessful_; }
  std::int32_t StatusCode() const override { return statusCode_; }
  void SetStatusCode(std::int32_t code) override { statusCode_ = code; }
  std::string Error() const override;
  std::string DestinationPath() const override;
  const std::string& DownloadedFileLocation() const override { return downloadedFileLocation_; }
  const std::string& FileUrl() const override { return fileDownloadRequest_->FileUrl(); }
  const std::string& RelativeSavePath() const { return relativeSavePath_; }
  bool DownloadStarted() const { return downloadStarted_; }

  void StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) override;
  void StartDownload() override { StartDownload({}, {}, {}); }
  void CancelDownload() override;

  // For the request that owns this download: raised before the caller's callbacks.
  ::Engine::Event<float> ProgressChanged;
  ::Engine::Event<> Finalized;

 private:
  AssetFileDownloadRequest(std::string fileUrl, std::string relativeSavePath, std::uint32_t version,
                           std::int32_t timeoutMs);
  void OnDownloadSucceeded();
  void OnDownloadFailed();
  bool StoreDownloadedFile(const std::string& extension, const std::optional<std::string>& mimeType);
  void Finalize(bool successful, std::int32_t statusCode);

  std::unique_ptr<Web::FileDownloadRequest> fileDownloadRequest_;
  std::string relativeSavePath_;
  std::uint32_t version_;
  bool isDone_ = false;
  bool isSuccessful_ = false;
  std::int32_t statusCode_ = 0;
  std::string error_;
  std::string downloadedFileLocation_;
  bool downloadStarted_ = false;
  ProgressCallback progress_;
  Callback succeeded_;
  Callback failed_;
  // A started download keeps its record until it is finalized, so a caller that keeps nothing
  // still hears of the outcome.
  std::shared_ptr<AssetFileDownloadRequest> keepAlive_;
};

}  // namespace Velmora::Assets
