#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/voice.h"

namespace Engine {

// The state the device thread mixes from. The main thread publishes the voices once a frame; the
// device thread keeps its own read position per voice (taking the main thread's position only when
// a voice is new or its cue changed), so the sound runs smoothly between frames. Both sides take the
// one lock, held for a copy on one side and one buffer's mix on the other.
class VoiceMix {
 public:
  // Main thread.
  void Publish(std::vector<Voice> voices);

  // Device thread: fills `out` (interleaved, `channels` per frame, at `frequency`) with the sum of
  // the voices, resampled linearly for their rate and pitch, and clamped to [-1, 1].
  void Render(std::span<float> out, int channels, int frequency);

 private:
  struct Cursor {
    std::uint64_t id = 0;
    std::uint64_t cue = 0;
    double frame = 0.0;  // fractional read position in the clip's frames
    bool ended = false;
  };

  static float Sample(const AudioData& data, double frame, int channel, bool loop);

  std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<Cursor> cursors_;  // parallel to voices_ after each render
};

}  // namespace Engine
