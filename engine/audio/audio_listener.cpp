#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {
// Main thread only: the frame loop copies them into each frame's voices.
float masterVolume = 1.0f;
bool masterPaused = false;
}  // namespace

float AudioListener::Volume() { return masterVolume; }
void AudioListener::SetVolume(float volume) { masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }
bool AudioListener::Paused() { return masterPaused; }
void AudioListener::SetPaused(bool paused) { masterPaused = paused; }

}  // namespace Engine
