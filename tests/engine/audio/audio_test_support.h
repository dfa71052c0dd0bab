/*
 * Shared helpers for the audio tests: synthetic clips, a fixture that isolates each test, and
 * functions that build or read sound files. The fixture adds a temporary resources folder to the
 * world fixture and resets the static listener state. Tests create sources through it, step the
 * world and then read the resulting voices from the audio system.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../scene/scene_test_support.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app_paths.h"
#include "engine/scene/scene_object.h"

namespace Engine::Testing {

// A clip of `seconds` at 100 frames a second, so lengths in tests are exact.
inline std::shared_ptr<AudioClip> MakeClip(double seconds, int channels = 1, std::string name = "tone") {
  AudioData data;
  data.channels = channels;
  data.frequency = 100;
  // Adding 0.5 before the cast rounds to the nearest frame, so 0.5 s gives 50 frames even if the
  // product falls slightly short. The sample count is frames times channels: one second in stereo
  // gives 200.
  data.samples.assign(static_cast<std::size_t>(seconds * 100.0 + 0.5) * static_cast<std::size_t>(channels), 0.25f);
  return AudioClip::Create(std::move(name), std::move(data));
}

// A fresh world and a fresh resources folder, with the listener back at full, unpaused volume.
class AudioTest : public WorldTest {
 protected:
  AudioTest() {
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPaused(false);
    // mkdtemp replaces the X characters in place, so the text must be a modifiable string, and it
    // holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "audio-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root = pattern;
    AppPaths::SetResourcesDirectory(root);
  }
  ~AudioTest() override {
    // The override is removed before the folder it points to is deleted.
    AppPaths::SetResourcesDirectory(std::nullopt);
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which matters inside a
    // destructor.
    std::filesystem::remove_all(root, ignored);
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPaused(false);
  }

  // The source is on an active object, so playOnAwake is switched off before the clip is set and
  // tests start playback themselves. The scene object owns the source; tests remove it with
  // Destroy on that object.
  AudioSource& MakeSource(std::shared_ptr<AudioClip> clip = nullptr) {
    auto& source = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.SetClip(std::move(clip));
    return source;
  }

  void WriteResource(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    auto file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Refers to the system's own list, so copy a voice to compare it across frames.
  const std::vector<Voice>& Voices() const { return AudioSystem::Instance().LastVoices(); }

  std::filesystem::path root;
};

// A canonical 44-byte-header WAVE file around the given sample bytes.
inline std::vector<std::uint8_t> MakeWav(std::uint16_t encoding, std::uint16_t channels, std::uint32_t rate,
                                         std::uint16_t bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  // Writes the low byte first whatever the host's byte order, as WAVE requires; higher bits are
  // dropped by the cast.
  auto u16 = [&](std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Bytes per frame across all channels: stereo at 16 bits gives 2 * 2 = 4.
  const std::uint16_t block = static_cast<std::uint16_t>(channels * (bits / 8));
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the data.
  u32(static_cast<std::uint32_t>(36 + data.size()));
  tag("WAVE");
  tag("fmt ");
  // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  u32(16);
  u16(encoding);
  u16(channels);
  u32(rate);
  u32(rate * block);
  u16(block);
  u16(bits);
  tag("data");
  u32(static_cast<std::uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

inline std::filesystem::path FixturePath(const std::string& relative) {
  // The source directory is a macro that the build must define as a string.
  return std::filesystem::path(ROPE_DUEL_SOURCE_DIR) / "tests/engine" / relative;
}

// A file that cannot be opened yields an empty vector, not an error.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace Engine::Testing
