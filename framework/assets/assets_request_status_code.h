#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Velmora::Assets {

// The outcome of an asset request or an asset file download, each with one fixed message.
struct AssetsRequestStatusCode {
  static constexpr std::int32_t Success = 0;
  static constexpr std::int32_t UnknownError = 1;
  static constexpr std::int32_t ResourceSaveFailed = 100;
  static constexpr std::int32_t NoSpaceOnDisk = 101;
  static constexpr std::int32_t ResourceLoadFailed = 200;
  static constexpr std::int32_t BadWebRequest = 400;
  static constexpr std::int32_t WebRequestCanceled = 401;
  static constexpr std::int32_t AlreadyDownloading = 402;
  static constexpr std::int32_t ClientClosedRequest = 499;
  static constexpr std::int32_t ServerError = 500;

  // nullopt for a value that is not one of the codes above.
  static std::optional<std::string_view> GetMessage(std::int32_t code);
  // A file download's status in this set: shared codes stay, an existing file is a failed save,
  // everything else (time-outs included) is unknown.
  static std::int32_t AnalyzeFileDownloaderStatusCode(std::int32_t fileDownloaderCode);
};

}  // namespace Velmora::Assets
