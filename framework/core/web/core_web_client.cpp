/*
 * Starts downloads under the client's time-out and records each result before passing it on. The
 * completion wrapper captures the client itself, so the client must still exist when the wrapper
 * runs.
 */
#include "framework/core/web/core_web_client.h"

#include <chrono>
#include <utility>


namespace Velmora::Web {

namespace {
constexpr int kNoAnswerStatus = 400;
}  // namespace

::Engine::HttpTransferId CoreWebClient::DownloadFile(std::string url, std::filesystem::path destination,
                                                     CompletionHandler onCompleted, ProgressHandler onProgress) {
  ::Engine::HttpRequest request = ::Engine::HttpRequest::Download(std::move(url), std::move(destination));
  // Read when the download starts, so a later SetTimeout affects only later downloads.
  const std::chrono::milliseconds limit(timeout_);
  request.connectTimeout = limit;
  request.stallTimeout = limit;
  return Send(
      std::move(request),
      [this, onCompleted = std::move(onCompleted)](const ::Engine::HttpResult& result) {
        // Recorded before the caller's handler runs, because that handler may read StatusCode and
        // WebException or destroy the client.
        Remember(result);
        if (onCompleted) onCompleted(result);
      },
      std::move(onProgress));
}

int CoreWebClient::StatusCode() const {
  return response_ && response_->statusCode > 0 ? response_->statusCode : kNoAnswerStatus;
}

void CoreWebClient::Remember(const ::Engine::HttpResult& result) {
  if (result.statusCode > 0) {
    response_ = result;
  } else {
    // Dropping the older answer keeps its status from being reported for this exchange.
    response_.reset();
  }
  if (result.Ok()) {
    webException_.reset();
  } else if (!result.Answered()) {
    webException_ = result.errorMessage;
  } else {
    webException_ = "The remote server returned an error: (" + std::to_string(result.statusCode) + ").";
  }
}

}  // namespace Velmora::Web
