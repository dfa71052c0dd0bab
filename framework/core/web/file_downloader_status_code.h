#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmora::Web {

// The outcome of a FileDownloadRequest, each with one fixed message.
struct FileDownloaderStatusCode {
  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t UnknownError = 1;
  static constexpr std::int32_t Timeout = 2;
  static constexpr std::int32_t FileSaveFailed = 100;
  static constexpr std::int32_t NoSpaceOnDisk = 101;
  static constexpr std::int32_t FileAlreadyExist = 102;
  static constexpr std::int32_t BadWebRequest = 400;
  static constexpr std::int32_t WebRequestCanceled = 401;
  static constexpr std::int32_t ServerError = 500;

  // The code's message; nullopt for a value that is not one of the codes above.
  static std::optional<std::string_view> GetMessage(std::int32_t code);
  // 2xx: Success; 5xx: ServerError; anything else, informational statuses included: BadWebRequest.
  static std::int32_t AnalyzeHttpStatusCode(int httpStatus);
};

}  // namespace Velmora::Web
