#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/voice.h"

namespace Engine {

// Where the frame's voices go. Playback time is kept by the frame loop whatever the output, so a
// clip ends at the same frame with a device or without one.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual std::string_view Name() const = 0;
  // Main thread, once a frame, with every voice that is playing.
  virtual void Submit(const std::vector<Voice>& voices) = 0;
};

// Headless: hears nothing.
class NullAudioOutput final : public AudioOutput {
 public:
  std::string_view Name() const override { return "null"; }
  void Submit(const std::vector<Voice>&) override {}
};

}  // namespace Engine
