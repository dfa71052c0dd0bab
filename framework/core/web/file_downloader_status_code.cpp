/*
 * Maps download outcome codes to fixed messages and reduces a raw HTTP status to one of three such
 * codes.
 */
#include "framework/core/web/file_downloader_status_code.h"

namespace Velmora::Web {

// The views refer to string literals, so they stay valid after the call.
std::optional<std::string_view> FileDownloaderStatusCode::GetMessage(std::int32_t code) {
  switch (code) {
    case Success: return "File has been successfully downloaded.";
    case UnknownError: return "Unknown file downloading error.";
    case Timeout: return "Request timed out.";
    case FileSaveFailed: return "Unknown error while saving file on disk.";
    case NoSpaceOnDisk: return "Not enough space on disk to save file.";
    case FileAlreadyExist:
      return "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file overwrites";
    case BadWebRequest: return "Invalid web request.";
    case WebRequestCanceled: return "Web request has been cancelled.";
    case ServerError: return "Unknown server error.";
    // Raw HTTP statuses don't belong here: 404 gives nullopt, while 401 reads as a cancelled
    // request.
    default: return std::nullopt;
  }
}

std::int32_t FileDownloaderStatusCode::AnalyzeHttpStatusCode(int httpStatus) {
  if (httpStatus >= 200 && httpStatus < 300) return Success;
  if (httpStatus >= 500 && httpStatus < 600) return ServerError;
  // Redirects and values outside the HTTP range land here too: 302, 404 and 0 all become 400.
  return BadWebRequest;
}

}  // namespace Velmora::Web
