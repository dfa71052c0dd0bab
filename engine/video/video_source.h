#pragma once

// Engine-internal: how the video sources open a container. Only engine/video sources include this,
// so the demuxer's headers stay out of everything else.

extern "C" {
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>
#include <string_view>

namespace Engine::VideoSource {

struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

// Opens a local file path (or file:// address) or an http(s) address and reads its streams; null
// with the reason in `error`. Everything else is refused before the library sees it, and the
// library is held to the protocols the address needs: it understands many pseudo-protocols (pipes,
// concatenations, sub-files) that an address from outside must not reach.
Input Open(std::string_view url, std::string& error);

std::string LibraryError(int code);

}  // namespace Engine::VideoSource
