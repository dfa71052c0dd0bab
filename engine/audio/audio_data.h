#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

// Decoded sound: interleaved float samples in [-1, 1]. Immutable once made, so the mixing thread can
// share it with the clip that owns it.
struct AudioData {
  int channels = 0;
  int frequency = 0;
  std::vector<float> samples;

  // Samples per channel.
  std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double LengthSeconds() const { return frequency > 0 ? static_cast<double>(FrameCount()) / frequency : 0.0; }
};

}  // namespace Engine
