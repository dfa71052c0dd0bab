/*
 * Runs one file download into the cache and turns its outcome into a finished record.
 * StartDownload hooks the underlying download's events; the success or failure handler then stores
 * or discards the file, calls Finalize and lastly the caller's callback. FinalizeWithoutDownload
 * sets a result with no download at all. relativeSavePath_ gains the file's extension only after a
 * successful store, so steps that need the base path must come before that.
 */
#include "framework/assets/asset_file_download_request.h"

#include <stdexcept>
#include <utility>

#include "framework/assets/assets_request_status_code.h"
#include "framework/assets/assets_utility.h"
#include "framework/assets/cache.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/file_utility.h"
#include "framework/core/utility/format.h"

namespace Velmora::Assets {

namespace {

using Utility::FileUtility;
using Utility::Format;

constexpr std::string_view kContentTypeHeader = "Content-Type";
// Extensions under which an earlier copy of an entry is looked for when a new one is stored. A
// copy with an extension missing here is not found by that search.
constexpr std::string_view kReplacedExtensions[] = {".mp4", ".html", ".png", ".gif", ".jpg"};

// The fresh download at the base path, and the entry it was meant to become.
void DiscardDownload(const std::string& basePath) {
  FileUtility::DeleteFile(basePath, Cache::CacheTargetDirectory);
  Cache::DeleteFile(basePath, true);
}

}  // namespace

// The constructor is private, which make_shared cannot reach. Going through here also gives each
// record a shared owner, which shared_from_this needs.
std::shared_ptr<AssetFileDownloadRequest> AssetFileDownloadRequest::Create(std::string fileUrl,
                                                                           std::string relativeSavePath,
                                                                           std::uint32_t version,
                                                                           std::int32_t timeoutMs) {
  return std::shared_ptr<AssetFileDownloadRequest>(
      new AssetFileDownloadRequest(std::move(fileUrl), std::move(relativeSavePath), version, timeoutMs));
}

AssetFileDownloadRequest::AssetFileDownloadRequest(std::string fileUrl, std::string relativeSavePath,
                                                   std::uint32_t version, std::int32_t timeoutMs)
    : relativeSavePath_(std::move(relativeSavePath)), version_(version) {
  // A destination outside the cache gets no path, which the file download refuses as a failed save.
  if (Cache::AbsolutePath(relativeSavePath_)) {
    fileDownloadRequest_ = std::make_unique<Web::FileDownloadRequest>(std::move(fileUrl), relativeSavePath_,
                                                                      Cache::CacheTargetDirectory, timeoutMs);
  } else {
    fileDownloadRequest_ = std::make_unique<Web::FileDownloadRequest>(std::move(fileUrl), std::string(), timeoutMs);
  }
  fileDownloadRequest_->DispatchEventsInMainThread = true;
  // An entry without an extension keeps its data at the base path itself, where the new download
  // lands, so an existing file there must give way.
  fileDownloadRequest_->OverwriteIfExists = true;
}

// error_ is set when storing fails after the transfer itself went well, so it takes precedence
// over the download's own error.
std::string AssetFileDownloadRequest::Error() const {
  return error_.empty() ? fileDownloadRequest_->Error() : error_;
}

std::string AssetFileDownloadRequest::DestinationPath() const {
  return Cache::AbsolutePath(relativeSavePath_).value_or(std::string());
}

void AssetFileDownloadRequest::FinalizeWithoutDownload(bool successful, std::int32_t statusCode) {
  // On failure the location stays empty. No callbacks run here, only Finalized is raised, and a
  // later StartDownload is refused because the record is done.
  if (successful) downloadedFileLocation_ = relativeSavePath_;
  Finalize(successful, statusCode);
}

void AssetFileDownloadRequest::StartDownload(ProgressCallback progress, Callback succeeded, Callback failed) {
  // Tested before downloadStarted_, because a download that has ended is both started and done and
  // should report the end.
  if (isDone_) {
    Log::Error(kAlreadyFinalizedError);
    return;
  }
  if (downloadStarted_) {
    Log::Error(kAlreadyStartedError);
    return;
  }
  downloadStarted_ = true;
  // The handlers below capture a plain `this`; the record's reference to itself keeps that pointer
  // valid until Finalize gives it up.
  keepAlive_ = shared_from_this();
  progress_ = std::move(progress);
  succeeded_ = std::move(succeeded);
  failed_ = std::move(failed);
  fileDownloadRequest_->DownloadProgressChangedTo += [this](float value) {
    // Keeps the record alive to the end of this handler, even if a listener drops the last outside
    // reference.
    auto self = shared_from_this();
    ProgressChanged.Raise(value);
    if (progress_) progress_(value);
  };
  fileDownloadRequest_->Succeded += [this] { OnDownloadSucceeded(); };
  fileDownloadRequest_->Failed += [this] { OnDownloadFailed(); };
  // Starts only once the handlers are in place, so an outcome reported at once is not missed.
  fileDownloadRequest_->StartDownload();
}

void AssetFileDownloadRequest::CancelDownload() { fileDownloadRequest_->CancelDownload(); }

void AssetFileDownloadRequest::OnDownloadSucceeded() {
  auto self = shared_from_this();
  std::optional<std::string> mimeType;
  // With no response or no such header, mimeType stays absent and the extension is looked up for
  // an empty type.
  if (const auto& response = fileDownloadRequest_->Request().Response()) mimeType = response->headers.Get(kContentTypeHeader);
  const std::string extension = AssetsUtility::ExtensionForMimeType(mimeType.value_or(std::string()));
  if (!StoreDownloadedFile(extension, mimeType)) {
    DiscardDownload(relativeSavePath_);
    Finalize(false, AssetsRequestStatusCode::ResourceSaveFailed);
    if (failed_) failed_(self);
    return;
  }
  // From here on the path names the data file: "a/b" with ".png" becomes "a/b.png", and
  // DestinationPath follows it.
  relativeSavePath_ += extension;
  downloadedFileLocation_ = relativeSavePath_;
  Cache::MarkUsed(relativeSavePath_);
  Finalize(true, AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(fileDownloadRequest_->StatusCode()));
  if (succeeded_) succeeded_(self);
}

// The data sits at the base path; it becomes the entry's one data file, with its sidecar.
bool AssetFileDownloadRequest::StoreDownloadedFile(const std::string& extension,
                                                   const std::optional<std::string>& mimeType) {
  const std::string& base = relativeSavePath_;
  // An older copy of the entry under another type would otherwise stay beside the new one.
  for (std::string_view old : kReplacedExtensions) {
    const std::string oldPath = base + std::string(old);
    if (FileUtility::FileExists(oldPath, Cache::CacheTargetDirectory)) {
      FileUtility::DeleteFile(oldPath, Cache::CacheTargetDirectory);
    }
  }
  bool written = false;
  try {
    // The sidecar is written for the base path before the data file is renamed. If either step
    // fails, the caller discards the download, so no half-made entry is reported as a success.
    written = Cache::CreateFileMeta(base, version_, mimeType, extension);
  } catch (const std::logic_error&) {
    written = false;
  }
  if (!written) {
    error_ = Format(kMetaWriteFailedError, base, version_);
    Log::Error(error_);
    return false;
  }
  // With an empty extension the data is already where it belongs, so there is nothing to move.
  if (!extension.empty() && !FileUtility::MoveFile(base, base + extension, Cache::CacheTargetDirectory)) {
    error_ = Format(kNameFailedError, base, extension);
    Log::Error(error_);
    return false;
  }
  return true;
}

void AssetFileDownloadRequest::OnDownloadFailed() {
  auto self = shared_from_this();
  DiscardDownload(relativeSavePath_);
  Finalize(false, AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(fileDownloadRequest_->StatusCode()));
  if (failed_) failed_(self);
}

// Sets the whole outcome before raising Finalized, so listeners read final values. The
// self-reference moves into a local, which ends it for good yet keeps a started record alive until
// the listeners return.
void AssetFileDownloadRequest::Finalize(bool successful, std::int32_t statusCode) {
  isDone_ = true;
  isSuccessful_ = successful;
  statusCode_ = statusCode;
  auto self = std::move(keepAlive_);
  Finalized.Raise();
}

}  // namespace Velmora::Assets
