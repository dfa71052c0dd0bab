/*
 * Decodes a video's pictures with FFmpeg and converts the one wanted to RGBA. It holds two decoded
 * pictures, the current one and the one after it, because only the next picture's start tells how
 * long the current one lasts. Open prepares the stream but decodes nothing, so SeekTo has to run
 * before there is a picture to convert. SeekTo moves through the stream, and Convert reads the
 * current picture without moving it.
 */
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <utility>

#include "engine/video/video_source.h"

namespace Engine {

namespace {
// Pictures whose start is within this of the time asked for count as started.
constexpr double kTimeTolerance = 1e-6;

// FFmpeg's free functions for contexts, frames and packets take the address of a pointer and null
// it; here that is the deleter's own parameter.
struct CodecCloser {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameCloser {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerCloser {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
}  // namespace

// Members are destroyed in reverse order, so the packet, frames and codec go before the input they
// were fed from. The two frames are allocated once and reused for every picture.
struct VideoDecoder::State {
  VideoSource::Input input;
  std::unique_ptr<AVCodecContext, CodecCloser> codec;
  std::unique_ptr<AVFrame, FrameCloser> current{av_frame_alloc()};
  std::unique_ptr<AVFrame, FrameCloser> next{av_frame_alloc()};
  std::unique_ptr<AVPacket, PacketCloser> packet{av_packet_alloc()};
  SwsContext* scaler = nullptr;  // kept by sws_getCachedContext, freed at the end
  int stream = -1;
  double timeBase = 0.0;
  std::int64_t startPts = 0;
  bool hasCurrent = false;
  bool hasNext = false;
  bool started = false;
  bool inputEnded = false;

  ~State() { ScalerCloser()(scaler); }

  // Seconds from the stream's start. With a time base of 1/1000 and startPts 1000, a timestamp of
  // 1500 gives 0.5. A picture without any timestamp counts as time 0.
  double TimeOf(const AVFrame& frame) const {
    const std::int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts - startPts) * timeBase;
  }

  // The next picture in presentation order into `frame`; false at the end of the stream.
  bool Decode(AVFrame& frame) {
    // Asks the decoder for a picture first and feeds it a packet only when it answers EAGAIN,
    // which is when it can take more input. Any other error ends the pictures just as the end of
    // the stream does.
    for (;;) {
      const int received = avcodec_receive_frame(codec.get(), &frame);
      if (received == 0) return true;
      if (received != AVERROR(EAGAIN)) return false;
      if (inputEnded) return false;
      const int read = av_read_frame(input.get(), packet.get());
      if (read < 0) {
        // The container is done: let the decoder give up the pictures it still holds.
        inputEnded = true;
        // A null packet starts draining; the loop then goes on receiving until the decoder reports
        // its end.
        avcodec_send_packet(codec.get(), nullptr);
        continue;
      }
      if (packet->stream_index == stream) avcodec_send_packet(codec.get(), packet.get());
      // Needed for packets of other streams as well; the decoder keeps its own reference to what
      // it was sent.
      av_packet_unref(packet.get());
    }
  }

  void Restart() {
    av_seek_frame(input.get(), stream, input->streams[stream]->start_time != AV_NOPTS_VALUE ? startPts : 0,
                  AVSEEK_FLAG_BACKWARD);
    // Drops pictures held from before the seek and ends draining, so the decoder accepts packets
    // again. inputEnded has to be cleared along with it.
    avcodec_flush_buffers(codec.get());
    inputEnded = false;
    hasCurrent = Decode(*current);
    hasNext = hasCurrent && Decode(*next);
    // Set even when nothing could be decoded, so SeekTo does not restart an empty stream on every
    // call.
    started = true;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::string_view url, std::string& error) {
  auto state = std::make_unique<State>();
  state->input = VideoSource::Open(url, error);
  if (!state->input) return nullptr;
  const AVCodec* decoder = nullptr;
  // The two -1 values leave the choice of stream to FFmpeg, which also returns a matching decoder.
  state->stream = av_find_best_stream(state->input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (state->stream < 0 || decoder == nullptr) {
    error = "no video stream that can be decoded";
    return nullptr;
  }
  const AVStream* stream = state->input->streams[state->stream];
  state->codec.reset(avcodec_alloc_context3(decoder));
  if (!state->codec || avcodec_parameters_to_context(state->codec.get(), stream->codecpar) < 0) {
    error = "the decoder cannot take the stream's parameters";
    return nullptr;
  }
  if (const int opened = avcodec_open2(state->codec.get(), decoder, nullptr); opened < 0) {
    error = "the decoder does not open: " + VideoSource::LibraryError(opened);
    return nullptr;
  }
  // The frames and the packet were allocated when State was made; this is where a failed
  // allocation is noticed.
  if (!state->current || !state->next || !state->packet) {
    error = "out of memory";
    return nullptr;
  }
  state->timeBase = av_q2d(stream->time_base);
  state->startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
  // Every other stream (the sound) is skipped by the demuxer.
  for (unsigned i = 0; i < state->input->nb_streams; ++i) {
    if (static_cast<int>(i) != state->stream) state->input->streams[i]->discard = AVDISCARD_ALL;
  }
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(state)));
}

// With pictures starting at 0, 0.04 and 0.08, asking for 0.05 makes 0.04 current and stops, since
// 0.08 lies ahead. Asking for 0.01 next goes back to the beginning and shows 0. Going back
// therefore costs decoding everything from the start up to the time wanted.
bool VideoDecoder::SeekTo(double seconds) {
  auto& s = *state_;
  const double shown = s.hasCurrent ? s.TimeOf(*s.current) : 0.0;
  bool changed = false;
  if (!s.started || (s.hasCurrent && seconds + kTimeTolerance < shown)) {
    s.Restart();
    changed = s.hasCurrent;
  }
  while (s.hasNext && s.TimeOf(*s.next) <= seconds + kTimeTolerance) {
    // The old current picture becomes the buffer that the next one is decoded into.
    std::swap(s.current, s.next);
    s.hasNext = s.Decode(*s.next);
    changed = true;
  }
  return changed;
}

bool VideoDecoder::HasPicture() const { return state_->hasCurrent; }

double VideoDecoder::PictureTime() const { return state_->hasCurrent ? state_->TimeOf(*state_->current) : 0.0; }

bool VideoDecoder::Convert(int width, int height, std::vector<std::uint8_t>& rgba) {
  auto& s = *state_;
  if (!s.hasCurrent || width <= 0 || height <= 0) return false;
  const AVFrame& frame = *s.current;
  // Reuses the scaler while sizes and format stay the same, and otherwise frees it and makes
  // another, so the result must replace the stored pointer.
  s.scaler = sws_getCachedContext(s.scaler, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), width,
                                  height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (s.scaler == nullptr) return false;
  const int stride = width * 4;
  rgba.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  // Written from the last row up with a negative stride, so rows come out bottom first.
  std::uint8_t* planes[4] = {rgba.data() + static_cast<std::size_t>(stride) * static_cast<std::size_t>(height - 1),
                             nullptr, nullptr, nullptr};
  // For a 2 x 3 picture the stride is 8 and the buffer 24 bytes; rows are written at offsets 16, 8
  // and 0.
  const int strides[4] = {-stride, 0, 0, 0};
  // sws_scale returns the number of rows written; fewer than asked for counts as failure, though
  // `rgba` has already been resized.
  return sws_scale(s.scaler, frame.data, frame.linesize, 0, frame.height, planes, strides) == height;
}

}  // namespace Engine
