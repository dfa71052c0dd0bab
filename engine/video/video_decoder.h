#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The pictures of a video's first picture stream, decoded in order. Opening reads the container
// (over the network for an address) and blocks: do it off the main thread. After that it belongs to
// one thread at a time; the player hands it to the main thread, where each frame asks for the
// picture at the playback time. The sound is never decoded.
class VideoDecoder {
 public:
  // Null with the reason in `error`: the addresses ProbeVideo takes, and a stream a decoder exists for.
  static std::unique_ptr<VideoDecoder> Open(std::string_view url, std::string& error);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Makes the picture on screen at `seconds` from the start the current one: decodes forward, or
  // starts again from the beginning for an earlier time (a loop, a seek back). True when the
  // current picture changed; false when it stays (the same picture, or a stream that decodes
  // nothing more).
  bool SeekTo(double seconds);
  bool HasPicture() const;
  // The current picture's start, in seconds from the start of the stream.
  double PictureTime() const;
  // The current picture scaled to width x height, RGBA with 8 bits a channel, rows bottom first
  // (as textures take them). False when there is no picture yet.
  bool Convert(int width, int height, std::vector<std::uint8_t>& rgba);

 private:
  struct State;
  explicit VideoDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace Engine
