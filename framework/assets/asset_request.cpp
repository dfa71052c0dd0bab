#include "framework/assets/asset_request.h"

#include "framework/assets/assets_request_status_code.h"
#include "framework/core/log/log.h"
#include "framework/core/utility/format.h"

namespace Velmora::Assets {

void AssetRequest::Finish(bool success) {
  if (isDone_) return;
  auto self = shared_from_this();
  if (success) {
    isSuccessful_ = true;
    Log::Info(kCompletedInfo);
  } else {
    isSuccessful_ = false;
    if (error_.empty()) {
      statusCode_ = AssetsRequestStatusCode::UnknownError;
      error_ = std::string(kUnknownError);
      Log::Error(kUnknownErrorLog);
    } else {
      Log::Error(Utility::Format(kErrorLog, error_));
    }
  }
  SetProgress(1.0f);
  isDone_ = true;
  state_ = AssetRequestState::Idle;
  RaiseFinished();
}

void AssetRequest::CancelDownload() {
  if (state_ != AssetRequestState::Downloading || isDone_) {
    Log::Warning(kNotDownloadingWarning);
    return;
  }
  auto self = shared_from_this();
  // Done before the download hears of it: its failure report, which may come at once, then finds
  // the request over and only releases what it holds.
  isSuccessful_ = false;
  statusCode_ = AssetsRequestStatusCode::ClientClosedRequest;
  error_ = std::string(kClientClosedError);
  SetProgress(1.0f);
  isDone_ = true;
  state_ = AssetRequestState::Idle;
  if (FileDownloadRequest) FileDownloadRequest->CancelDownload();
  if (statusCode_ == AssetsRequestStatusCode::ClientClosedRequest) RaiseFinished();
}

}  // namespace Velmora::Assets
