#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_state.h"

namespace Engine {
namespace {
// Main thread only: the frame loop copies them into each frame's voices.
float masterVolume = 1.0f;
bool masterPaused = false;

// A run begins at full volume, unpaused.
void KeptForTheRun() {
  [[maybe_unused]] static const bool added = (RunState::Add("Engine.AudioListener", [] {
                                                masterVolume = 1.0f;
                                                masterPaused = false;
                                              }),
                                              true);
}
}  // namespace

float AudioListener::Volume() { return masterVolume; }
void AudioListener::SetVolume(float volume) {
  KeptForTheRun();
  masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}
bool AudioListener::Paused() { return masterPaused; }
void AudioListener::SetPaused(bool paused) {
  KeptForTheRun();
  masterPaused = paused;
}

}  // namespace Engine
