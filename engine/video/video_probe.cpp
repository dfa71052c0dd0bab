#include "engine/video/video_probe.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
}

#include <filesystem>
#include <memory>
#include <mutex>

namespace Engine {
namespace {

constexpr std::string_view kFileScheme = "file://";
// Microseconds a network read may stall before the probe gives up.
constexpr const char* kNetworkTimeout = "10000000";
constexpr const char* kFileProtocols = "file";
constexpr const char* kNetworkProtocols = "http,https,tcp,tls";

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string LibraryError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};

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

std::optional<VideoInfo> ProbeVideo(std::string_view url, std::string& error) {
  static std::once_flag quiet;
  // The library's own messages would go straight to standard error; ours go to the console.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });

  auto target = Classify(url, error);
  if (!target) return std::nullopt;

  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", target->protocols, 0);
  av_dict_set(&options, "rw_timeout", kNetworkTimeout, 0);
  AVFormatContext* raw = nullptr;
  const int opened = avformat_open_input(&raw, target->location.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) {
    error = "cannot open: " + LibraryError(opened);
    return std::nullopt;
  }
  std::unique_ptr<AVFormatContext, InputCloser> context(raw);
  if (const int found = avformat_find_stream_info(context.get(), nullptr); found < 0) {
    error = "cannot read the streams: " + LibraryError(found);
    return std::nullopt;
  }
  const int index = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    error = "no video stream";
    return std::nullopt;
  }
  const AVStream* stream = context->streams[index];
  VideoInfo info;
  if (context->duration != AV_NOPTS_VALUE && context->duration > 0) {
    info.length = static_cast<double>(context->duration) / AV_TIME_BASE;
  } else if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) {
    info.length = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  }
  if (!(info.length > 0.0)) {
    error = "the video has no known length";
    return std::nullopt;
  }
  info.width = stream->codecpar->width;
  info.height = stream->codecpar->height;
  if (stream->avg_frame_rate.den != 0) info.frameRate = av_q2d(stream->avg_frame_rate);
  return info;
}

}  // namespace Engine
