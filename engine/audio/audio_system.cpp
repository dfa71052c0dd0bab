/*
 * Drives the registered sources from the current world's FrameEnded event and passes the resulting
 * voices to one output. Registering a source is what ties the system to a world, so a new world is
 * noticed when its first source is enabled. The output pointer is never null: the null output
 * stands in whenever no device is open.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl_audio_output.h"
#include "engine/core/console.h"
#include "engine/scene/world.h"

namespace Engine {
namespace {
constexpr std::string_view kNoDevice = "No sound device could be opened; audio runs silent: ";
}  // namespace

AudioSystem& AudioSystem::Instance() {
  static AudioSystem system;
  return system;
}

AudioSystem::AudioSystem() : output_(std::make_unique<NullAudioOutput>()) {}

void AudioSystem::StartOutput(bool headless) {
  // Closes an open device before another is tried, and leaves the null output in place if opening
  // fails.
  StopOutput();
  if (headless) return;
  std::string error;
  if (auto device = SdlAudioOutput::Open(error)) {
    output_ = std::move(device);
    return;
  }
  Console::Warning(std::string(kNoDevice) + error);
}

void AudioSystem::StopOutput() {
  output_ = std::make_unique<NullAudioOutput>();
  lastVoices_.clear();
}

void AudioSystem::HookCurrentWorld() {
  World& world = World::Current();
  // A connection ends with its world's loop, so a new world at an old address is still seen as new.
  if (frameEnded_.Connected() && world_ == &world) return;
  // Entries from the previous world go here, which is why Register hooks the world before adding
  // its source.
  sources_.clear();
  world_ = &world;
  frameEnded_ = world.Loop().FrameEnded.Connect([this] { OnFrameEnded(); });
}

void AudioSystem::Register(AudioSource& source) {
  HookCurrentWorld();
  // A source listed twice would advance twice a frame and play at double speed.
  if (std::none_of(sources_.begin(), sources_.end(), [&](const Ref<AudioSource>& s) { return s.Get() == &source; })) {
    sources_.emplace_back(&source);
  }
}

void AudioSystem::Unregister(AudioSource& source) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return s.Get() == &source || !s; });
}

void AudioSystem::OnFrameEnded() {
  const double delta = world_->Clocks().unscaledDeltaTime;
  const bool listenerPaused = AudioListener::Paused();
  const float listenerVolume = AudioListener::Volume();
  // Expired references must go first, since the loop dereferences each entry unchecked.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  std::vector<Voice> voices;
  // Nothing below calls into game code, so the list cannot change while it is walked.
  for (const auto& source : sources_) {
    // Skipping Advance as well as the voices holds the position, so the source resumes where it
    // was.
    if (listenerPaused && !source->ignoreListenerPause) continue;
    source->Advance(delta);
    source->CollectVoices(voices, listenerVolume);
  }
  output_->Submit(voices);
  // Moved only after Submit has read the voices.
  lastVoices_ = std::move(voices);
}

}  // namespace Engine
