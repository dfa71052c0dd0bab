#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/net/http_client.h"
#include "framework/core/utility/target_directory.h"
#include "framework/core/web/core_web_client.h"

namespace Velmora::Web {

// Downloads one file from an http or https address to a local path and reports progress, then
// success or failure, through its events. The data goes to a temporary name beside the destination
// and is moved in place only on success, so a failed, timed-out or cancelled download leaves no
// partial file and never harms a file already there. Every started request reports exactly once:
// Succeded or Failed, then Executed.
//
// Started and cancelled on the main thread; the request must outlive its transfer or be destroyed,
// which drops every report still on its way.
class FileDownloadRequest {
 public:
  static constexpr std::string_view kAlreadyExistsError =
      "Destination target file ({0}) exists. Set OverwriteIfExists to true, if you want to enable file overwrites.";
  static constexpr std::string_view kDiskFullError = "Can't start download, because disk is full";
  static constexpr std::string_view kNoSpaceMessage = "There is no space on the disk to download the file";
  static constexpr std::string_view kCancelledMessage = "Request has been cancelled.";
  static constexpr std::string_view kTimedOutMessage = "Request timed out.";
  static constexpr std::string_view kUnsupportedAddressMessage = "Only http and https addresses can be downloaded: {0}";
  static constexpr std::string_view kRefusedDestinationMessage = "The destination path is refused: {0}";
  static constexpr std::string_view kStartedTwiceWarning = "The file download has already been started: {0}";

  // Copied into DispatchEventsInMainThread by every constructor.
  static bool DispatchEventsToMainThreadByDefault;

  FileDownloadRequest(std::string fileUrl, std::string destinationPath);
  FileDownloadRequest(std::string fileUrl, std::string destinationPath, std::int32_t timeoutMs);
  // The destination is the relative path under the folder.
  FileDownloadRequest(std::string fileUrl, std::string_view relativeDestination, Utility::TargetDirectory target,
                      std::int32_t timeoutMs = CoreWebClient::kDefaultTimeoutMs);
  // The destination is the address's file name under the folder.
  FileDownloadRequest(std::string fileUrl, Utility::TargetDirectory target,
                      std::int32_t timeoutMs = CoreWebClient::kDefaultTimeoutMs);
  FileDownloadRequest(const FileDownloadRequest&) = delete;
  FileDownloadRequest& operator=(const FileDownloadRequest&) = delete;

  void StartDownload();
  // Ends a running transfer with WebRequestCanceled; one not started yet fails at once. A transfer
  // whose outcome is already on its way keeps that outcome.
  void CancelDownload();

  const std::string& FileUrl() const { return fileUrl_; }
  // Absolute; empty when the relative destination given was refused.
  const std::string& DestinationPath() const { return destinationPath_; }
  CoreWebClient& Request() { return request_; }
  const CoreWebClient& Request() const { return request_; }

  float DownloadProgress() const { return downloadProgress_; }
  bool Completed() const { return completed_; }
  const std::string& Error() const { return error_; }
  std::int32_t StatusCode() const { return statusCode_; }

  bool OverwriteIfExists = false;
  bool DispatchEventsInMainThread = DispatchEventsToMainThreadByDefault;

  ::Engine::Event<float> DownloadProgressChangedTo;
  ::Engine::Event<> DownloadProgressChanged;
  ::Engine::Event<> Succeded;
  ::Engine::Event<> Failed;
  ::Engine::Event<> Executed;

 private:
  bool Refuse();
  void OnProgress(const ::Engine::HttpProgress& progress);
  void OnCompleted(const ::Engine::HttpResult& result);
  void Succeed();
  void FailRequest(std::string message, std::int32_t code);
  template <typename... Args>
  void RaiseEvent(::Engine::Event<Args...>& event, Args... args);

  std::string fileUrl_;
  std::string destinationPath_;
  float downloadProgress_ = 0.0f;
  bool started_ = false;
  bool completed_ = false;
  std::string error_;
  std::int32_t statusCode_ = 0;
  std::optional<::Engine::HttpTransferId> transfer_;
  // Reports handed to the framework's main-thread queue look here before touching the request.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Last, so it ends first: its destruction drops the outcomes that would call back into the rest.
  CoreWebClient request_;
};

}  // namespace Velmora::Web
