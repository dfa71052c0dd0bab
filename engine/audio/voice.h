#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_data.h"

namespace Engine {

// One sound being heard, as the frame loop hands it to the output: plain values and the shared,
// immutable samples, so the device thread never reaches into a scene object.
struct Voice {
  std::uint64_t id = 0;   // one per playing sound, never reused in the process
  std::uint64_t cue = 0;  // changes whenever the main thread moves the position (start, seek)
  std::shared_ptr<const AudioData> data;
  double position = 0.0;  // seconds into the clip when the main thread last moved it
  float pitch = 1.0f;
  float gain = 1.0f;      // source volume, mute, mixer route and listener volume together
  bool loop = false;
};

}  // namespace Engine
