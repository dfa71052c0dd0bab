#include "engine/video/video_source.h"

extern "C" {
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
}

#include <filesystem>
#include <mutex>
#include <optional>

namespace Engine::VideoSource {
namespace {

constexpr std::string_view kFileScheme = "file://";
// Microseconds a network read may stall before the reader gives up.
constexpr const char* kNetworkTimeout = "10000000";
constexpr const char* kFileProtocols = "file";
constexpr const char* kNetworkProtocols = "http,https,tcp,tls";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

struct Target {
  std::string location;  // what the library opens
  const char* protocols;
};

std::optional<Target> Classify(std::string_view url, std::string& error) {
  if (StartsWith(url, "http://") || StartsWith(url, "https://")) return Target{std::string(url), kNetworkProtocols};
  std::string path(StartsWith(url, kFileScheme) ? url.substr(kFileScheme.size()) : url);
  if (path.empty() || path.find("://") != std::string::npos) {
    error = "not a file path or an http(s) address";
    return std::nullopt;
  }
  std::error_code code;
  if (!std::filesystem::is_regular_file(path, code)) {
    error = "no such file";
    return std::nullopt;
  }
  // The explicit protocol keeps a name such as "pipe:0" or "concat:a|b" a plain file name.
  return Target{"file:" + path, kFileProtocols};
}

}  // namespace

std::string LibraryError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

Input Open(std::string_view url, std::string& error) {
  static std::once_flag quiet;
  // The library's own messages would go straight to standard error; ours go to the console.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

  auto target = Classify(url, error);
  if (!target) return nullptr;

  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", target->protocols, 0);
  av_dict_set(&options, "rw_timeout", kNetworkTimeout, 0);
  AVFormatContext* raw = nullptr;
  const int opened = avformat_open_input(&raw, target->location.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) {
    error = "cannot open: " + LibraryError(opened);
    return nullptr;
  }
  Input context(raw);
  if (const int found = avformat_find_stream_info(context.get(), nullptr); found < 0) {
    error = "cannot read the streams: " + LibraryError(found);
    return nullptr;
  }
  return context;
}

}  // namespace Engine::VideoSource
