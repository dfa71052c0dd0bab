/*
 * Mixes the published voices into one device buffer. Publish swaps in the voice list, and Render,
 * under the same lock, looks up each voice's cursor from the previous buffer by id, adds its
 * interpolated samples to the output and stores the advanced cursors for the next call. A voice
 * that drops out of the list loses its cursor too.
 */
#include "engine/audio/voice_mix.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void VoiceMix::Publish(std::vector<Voice> voices) {
  std::lock_guard lock(mutex_);
  voices_ = std::move(voices);
}

float VoiceMix::Sample(const AudioData& data, double frame, int channel, bool loop) {
  const std::size_t frames = data.FrameCount();
  const auto first = static_cast<std::size_t>(frame);
  std::size_t second = first + 1;
  // At the last frame a loop blends towards frame 0, while a one-shot repeats its last frame
  // rather than read past the end.
  if (second >= frames) second = loop ? 0 : frames - 1;
  const float weight = static_cast<float>(frame - std::floor(frame));
  const std::size_t stride = static_cast<std::size_t>(data.channels);
  const float a = data.samples[first * stride + static_cast<std::size_t>(channel)];
  const float b = data.samples[second * stride + static_cast<std::size_t>(channel)];
  return a + (b - a) * weight;
}

void VoiceMix::Render(std::span<float> out, int channels, int frequency) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (channels < 1 || frequency < 1) return;
  std::lock_guard lock(mutex_);
  std::vector<Cursor> next;
  next.reserve(voices_.size());
  const std::size_t outFrames = out.size() / static_cast<std::size_t>(channels);
  for (const Voice& voice : voices_) {
    auto known = std::find_if(cursors_.begin(), cursors_.end(), [&](const Cursor& c) { return c.id == voice.id; });
    Cursor cursor;
    if (known != cursors_.end() && known->cue == voice.cue) {
      cursor = *known;
    } else {
      cursor = {voice.id, voice.cue, voice.position * (voice.data ? voice.data->frequency : 0), false};
    }
    if (voice.data && voice.data->FrameCount() > 0 && !cursor.ended) {
      const AudioData& data = *voice.data;
      const double frames = static_cast<double>(data.FrameCount());
      // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output gives 0.5.
      const double step = static_cast<double>(voice.pitch) * data.frequency / frequency;
      for (std::size_t i = 0; i < outFrames; ++i) {
        if (cursor.frame >= frames || cursor.frame < 0.0) {
          if (!voice.loop) {
            // Stored with the cursor, so a finished voice stays silent in later buffers until its
            // cue changes.
            cursor.ended = true;
            break;
          }
          // fmod keeps the sign, so reverse playback needs the addition: -0.5 in a 100-frame clip
          // becomes 99.5.
          cursor.frame = std::fmod(cursor.frame, frames);
          if (cursor.frame < 0.0) cursor.frame += frames;
        }
        float* frameOut = out.data() + i * static_cast<std::size_t>(channels);
        if (channels == 1) {
          float sum = 0.0f;
          for (int c = 0; c < data.channels; ++c) sum += Sample(data, cursor.frame, c, voice.loop);
          frameOut[0] += voice.gain * sum / static_cast<float>(data.channels);
        } else {
          for (int c = 0; c < channels; ++c) {
            // Output channels beyond the clip's own repeat its last channel, so a mono clip
            // reaches both stereo sides.
            frameOut[c] += voice.gain * Sample(data, cursor.frame, std::min(c, data.channels - 1), voice.loop);
          }
        }
        cursor.frame += step;
      }
    }
    next.push_back(cursor);
  }
  cursors_ = std::move(next);
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace Engine
