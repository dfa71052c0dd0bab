/*
 * Opens the address through VideoSource, picks the best video stream and fills VideoInfo from the
 * stream headers; the input closes itself on each return.
 */
#include "engine/video/video_probe.h"

#include "engine/video/video_source.h"

namespace Engine {

std::optional<VideoInfo> ProbeVideo(std::string_view url, std::string& error) {
  auto context = VideoSource::Open(url, error);
  if (!context) return std::nullopt;
  const int index = av_find_best_stream(context.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) {
    error = "no video stream";
    return std::nullopt;
  }
  const AVStream* stream = context->streams[index];
  VideoInfo info;
  // The container's duration counts in AV_TIME_BASE units, the stream's in its own time base:
  // there 900000 ticks of 1/90000 second make 10 seconds.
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
