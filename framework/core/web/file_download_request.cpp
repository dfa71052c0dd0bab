/*
 * Carries one download from its checks to a single final outcome. StartDownload validates, creates
 * the folder and hands the transfer to request_, whose callbacks return through OnProgress and
 * OnCompleted. Every recorded outcome goes through Succeed or FailRequest, which set completed_
 * and the status before raising events, so handlers see final values. Once completed_ is set,
 * later progress and results are ignored. A handler may destroy the request, so code that raises a
 * second event first checks a weak reference to alive_.
 */
#include "framework/core/web/file_download_request.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "framework/core/log/log.h"
#include "framework/core/threading/thread_utility.h"
#include "framework/core/utility/file_utility.h"
#include "framework/core/utility/format.h"
#include "framework/core/web/file_downloader_status_code.h"

namespace Velmora::Web {

namespace {

bool IsWebAddress(std::string_view url) {
  auto startsWith = [&](std::string_view scheme) {
    if (url.size() <= scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

// The last segment of the address's path, without query or fragment.
std::string FileNameOf(std::string_view url) {
  // The query is cut first, because a slash inside it would otherwise be taken for the last path
  // separator: "/files/map.bin?from=a/b" gives "map.bin".
  std::string_view path = url.substr(0, url.find_first_of("?#"));
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string GlobalPath(std::string_view relative, Utility::TargetDirectory target) {
  // An empty name, as from an address ending in a slash, stays empty, as does a path the utility
  // gives no value for. Refuse later reports both as FileSaveFailed.
  if (relative.empty()) return {};
  return Utility::FileUtility::GetGlobalPathToFile(relative, target).value_or(std::string());
}

}  // namespace

bool FileDownloadRequest::DispatchEventsToMainThreadByDefault = false;

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, std::string destinationPath)
    : fileUrl_(std::move(fileUrl)), destinationPath_(std::move(destinationPath)) {}

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, std::string destinationPath, std::int32_t timeoutMs)
    : fileUrl_(std::move(fileUrl)), destinationPath_(std::move(destinationPath)), request_(timeoutMs) {}

FileDownloadRequest::FileDownloadRequest(std::string fileUrl, std::string_view relativeDestination,
                                         Utility::TargetDirectory target, std::int32_t timeoutMs)
    : fileUrl_(std::move(fileUrl)), destinationPath_(GlobalPath(relativeDestination, target)), request_(timeoutMs) {}

// The file name is taken from the member, not the parameter, which has already been moved from.
// This relies on fileUrl_ being declared before destinationPath_.
FileDownloadRequest::FileDownloadRequest(std::string fileUrl, Utility::TargetDirectory target, std::int32_t timeoutMs)
    : fileUrl_(std::move(fileUrl)), destinationPath_(GlobalPath(FileNameOf(fileUrl_), target)), request_(timeoutMs) {}

void FileDownloadRequest::StartDownload() {
  if (started_ || completed_) {
    Log::Warning(Utility::Format(kStartedTwiceWarning, fileUrl_));
    return;
  }
  started_ = true;
  // Refuse has already raised the failure events, and a handler may have destroyed the request, so
  // no member is touched after it returns true.
  if (Refuse()) return;

  const std::filesystem::path destination(destinationPath_);
  std::error_code failure;
  std::filesystem::create_directories(destination.parent_path(), failure);
  if (failure) {
    // A full disk is reported through the events like any other failed download.
    if (failure.value() == ENOSPC) {
      Log::Error(kDiskFullError);
      FailRequest(std::string(kNoSpaceMessage), FileDownloaderStatusCode::NoSpaceOnDisk);
      return;
    }
    throw std::filesystem::filesystem_error("Can't create the download's folder", destination.parent_path(), failure);
  }

  transfer_ = request_.DownloadFile(
      fileUrl_, destination, [this](const ::Engine::HttpResult& result) { OnCompleted(result); },
      [this](const ::Engine::HttpProgress& progress) { OnProgress(progress); });
}

// What fails before anything is fetched or written.
bool FileDownloadRequest::Refuse() {
  if (!IsWebAddress(fileUrl_)) {
    FailRequest(Utility::Format(kUnsupportedAddressMessage, fileUrl_), FileDownloaderStatusCode::BadWebRequest);
    return true;
  }
  if (destinationPath_.empty()) {
    FailRequest(Utility::Format(kRefusedDestinationMessage, fileUrl_), FileDownloaderStatusCode::FileSaveFailed);
    return true;
  }
  std::error_code ignored;
  // With the error code overload a failed check does not throw; it counts as no existing file, and
  // the download goes ahead.
  if (!OverwriteIfExists && std::filesystem::exists(destinationPath_, ignored)) {
    FailRequest(Utility::Format(kAlreadyExistsError, destinationPath_), FileDownloaderStatusCode::FileAlreadyExist);
    return true;
  }
  return false;
}

void FileDownloadRequest::CancelDownload() {
  if (completed_) return;
  if (!transfer_) {
    // Marks the request as used, so a later StartDownload only logs the warning.
    started_ = true;
    FailRequest(std::string(kCancelledMessage), FileDownloaderStatusCode::WebRequestCanceled);
    return;
  }
  // Nothing is recorded here; the outcome comes through OnCompleted, where Canceled becomes
  // WebRequestCanceled.
  request_.Cancel(*transfer_);
}

void FileDownloadRequest::OnProgress(const ::Engine::HttpProgress& progress) {
  if (completed_) return;
  // Without a length from the server there is no fraction to report.
  std::optional<float> fraction = progress.Fraction();
  if (!fraction) return;
  downloadProgress_ = *fraction;
  // Taken before the first event, since alive_ itself is gone if a handler destroys the request.
  std::weak_ptr<bool> alive = alive_;
  RaiseEvent(DownloadProgressChanged);
  if (!alive.expired()) RaiseEvent(DownloadProgressChangedTo, downloadProgress_);
}

void FileDownloadRequest::OnCompleted(const ::Engine::HttpResult& result) {
  transfer_.reset();
  if (completed_) return;
  using Kind = ::Engine::HttpErrorKind;
  if (result.Ok()) {
    Succeed();
    return;
  }
  switch (result.error) {
    case Kind::Canceled:
      FailRequest(std::string(kCancelledMessage), FileDownloaderStatusCode::WebRequestCanceled);
      return;
    case Kind::Timeout:
      FailRequest(std::string(kTimedOutMessage), FileDownloaderStatusCode::Timeout);
      return;
    case Kind::NoSpace:
      FailRequest(std::string(kNoSpaceMessage), FileDownloaderStatusCode::NoSpaceOnDisk);
      return;
    case Kind::WriteFailed:
      FailRequest(result.errorMessage, FileDownloaderStatusCode::FileSaveFailed);
      return;
    default:
      break;
  }
  // A server's error status, or a transport failure with or without an answer before it.
  std::string message = request_.WebException().value_or(result.errorMessage);
  // The client recorded this result before calling here, so both values belong to this exchange. A
  // 503 becomes ServerError and a 404 BadWebRequest; with no answer StatusCode gives 400, which
  // also becomes BadWebRequest.
  FailRequest(std::move(message), FileDownloaderStatusCode::AnalyzeHttpStatusCode(request_.StatusCode()));
}

void FileDownloadRequest::Succeed() {
  completed_ = true;
  statusCode_ = FileDownloaderStatusCode::Success;
  std::weak_ptr<bool> alive = alive_;
  RaiseEvent(Succeded);
  if (!alive.expired()) RaiseEvent(Executed);
}

void FileDownloadRequest::FailRequest(std::string message, std::int32_t code) {
  error_ = std::move(message);
  // A failure must never carry the success code. If the connection breaks after a 200 answer, the
  // status maps to Success, 0, and is stored as UnknownError, 1.
  statusCode_ = code == FileDownloaderStatusCode::Success ? FileDownloaderStatusCode::UnknownError : code;
  completed_ = true;
  // A handler may end the request; Executed then has no one left to tell.
  std::weak_ptr<bool> alive = alive_;
  RaiseEvent(Failed);
  if (!alive.expired()) RaiseEvent(Executed);
}

template <typename... Args>
void FileDownloadRequest::RaiseEvent(::Engine::Event<Args...>& event, Args... args) {
  // Subscribers are checked now, not when the queue runs, so a handler added in between misses an
  // event that had none.
  if (event.Empty()) return;
  if (!DispatchEventsInMainThread) {
    event.Raise(args...);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The arguments are copied, but the event is a member held by reference, so the queued action
  // raises it only if alive_ still exists.
  ThreadUtility::ExecuteOnMainThread(::Engine::Action([alive, &event, args...] {
    if (alive.lock()) event.Raise(args...);
  }));
}

}  // namespace Velmora::Web
