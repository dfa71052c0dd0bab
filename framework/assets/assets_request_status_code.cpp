/*
 * Gives each asset status code its fixed message and translates the file downloader's codes into
 * this set. Both are switches without state.
 */
#include "framework/assets/assets_request_status_code.h"

#include "framework/core/web/file_downloader_status_code.h"

namespace Velmora::Assets {

std::optional<std::string_view> AssetsRequestStatusCode::GetMessage(std::int32_t code) {
  switch (code) {
    case Success: return "Loading the resource has loaded successfully.";
    case UnknownError: return "Unknown assets request error.";
    case ResourceSaveFailed: return "Unknown error while saving the resource on disk.";
    case NoSpaceOnDisk: return "Not enough space on disk to save the resource.";
    case ResourceLoadFailed: return "Unknown error while loading the resource to memory.";
    case BadWebRequest: return "Invalid web request. Check settings of the resource variant in the config.";
    case WebRequestCanceled: return "Web request has been cancelled.";
    case AlreadyDownloading: return "Already downloading the assets resource by another request.";
    case ClientClosedRequest: return "Client closed the request.";
    case ServerError: return "Unknown server error.";
    // A code added to the set has no message until it gets a case above.
    default: return std::nullopt;
  }
}

// Matches the codes by name, so the numbers of the two sets need not agree.
std::int32_t AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(std::int32_t fileDownloaderCode) {
  using File = Web::FileDownloaderStatusCode;
  switch (fileDownloaderCode) {
    case File::Success: return Success;
    case File::UnknownError: return UnknownError;
    case File::FileSaveFailed: return ResourceSaveFailed;
    case File::NoSpaceOnDisk: return NoSpaceOnDisk;
    // Shares its result with FileSaveFailed, so the two cannot be told apart afterwards.
    case File::FileAlreadyExist: return ResourceSaveFailed;
    case File::BadWebRequest: return BadWebRequest;
    case File::WebRequestCanceled: return WebRequestCanceled;
    case File::ServerError: return ServerError;
    // A downloader code without a case, such as one added later, ends up here.
    default: return UnknownError;
  }
}

}  // namespace Velmora::Assets
