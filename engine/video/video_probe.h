#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct VideoInfo {
  double length = 0.0;  // seconds
  int width = 0;
  int height = 0;
  double frameRate = 0.0;
};

// Reads a video's length and picture size without decoding it. Blocks while it reads (over the
// network for an address): call it off the main thread.
//
// Only a local file path (or a file:// address) and http(s) addresses are taken. The demuxer
// library understands many more pseudo-protocols (pipes, concatenations, sub-files); an address
// that comes from outside must not reach them, so everything else is refused before the library
// sees it, and the library is held to the protocols the address needs.
std::optional<VideoInfo> ProbeVideo(std::string_view url, std::string& error);

}  // namespace Engine
