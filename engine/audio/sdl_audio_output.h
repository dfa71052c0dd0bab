#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/audio/voice_mix.h"

namespace Engine {

// The sound device through SDL: its callback, on SDL's audio thread, mixes from a VoiceMix and
// touches nothing else.
class SdlAudioOutput final : public AudioOutput {
 public:
  // Null with the reason in `error` when no device opens.
  static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
  ~SdlAudioOutput() override;

  std::string_view Name() const override { return "device"; }
  void Submit(const std::vector<Voice>& voices) override;

  int Frequency() const { return frequency_; }
  int Channels() const { return channels_; }

 private:
  SdlAudioOutput() = default;
  static void Fill(void* self, std::uint8_t* stream, int length);

  VoiceMix mix_;
  std::uint32_t device_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
};

}  // namespace Engine
