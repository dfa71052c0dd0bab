#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_data.h"

namespace Engine {

// RIFF/WAVE files with PCM 8-bit (unsigned), PCM 16-bit or IEEE float 32-bit samples, any channel
// count from 1 to 8. Nothing outside the buffer is ever read: a header that promises more than the
// file holds, a missing "fmt " or "data" chunk, or an encoding we do not take is refused with the
// reason in `error`.
std::optional<AudioData> ReadWav(std::span<const std::uint8_t> bytes, std::string& error);

// Whether the bytes start like a WAVE file; the decoder is chosen by content, not by name.
bool LooksLikeWav(std::span<const std::uint8_t> bytes);

}  // namespace Engine
