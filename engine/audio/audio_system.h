#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/audio/voice.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {

class AudioSource;
class World;

// Runs playback for every enabled source at the end of each frame of the current world, on the
// unscaled delta, and hands the voices to the output. The output is chosen once for the process;
// until then (and headless) it is the null output.
class AudioSystem {
 public:
  static AudioSystem& Instance();

  // Headless: the null output. Otherwise the sound device; when it does not open, a warning and the
  // null output.
  void StartOutput(bool headless);
  // Back to the null output, closing the device.
  void StopOutput();
  std::string_view OutputName() const { return output_->Name(); }

  // The voices handed to the output at the end of the last frame.
  const std::vector<Voice>& LastVoices() const { return lastVoices_; }

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);

 private:
  AudioSystem();
  void HookCurrentWorld();
  void OnFrameEnded();

  std::vector<Ref<AudioSource>> sources_;
  World* world_ = nullptr;
  Connection frameEnded_;
  std::unique_ptr<AudioOutput> output_;
  std::vector<Voice> lastVoices_;
};

}  // namespace Engine
