#include "engine/audio/sdl_audio_output.h"

#include <SDL.h>

#include <span>

namespace Engine {
namespace {
constexpr int kFrequency = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;
}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioOutput> output(new SdlAudioOutput());
  SDL_AudioSpec wanted{};
  wanted.freq = kFrequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kChannels;
  wanted.samples = kBufferFrames;
  wanted.callback = &SdlAudioOutput::Fill;
  wanted.userdata = output.get();
  SDL_AudioSpec obtained{};
  // Rate and channel count may differ from what we asked; the mix resamples to whatever we got.
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (output->device_ == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  output->frequency_ = obtained.freq;
  output->channels_ = obtained.channels;
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) {
    // Closing waits for a running callback, so the mix outlives every use of it.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioOutput::Submit(const std::vector<Voice>& voices) { mix_.Publish(voices); }

void SdlAudioOutput::Fill(void* self, std::uint8_t* stream, int length) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float));
  output->mix_.Render(out, output->channels_, output->frequency_);
}

}  // namespace Engine
