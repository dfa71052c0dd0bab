#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/audio_data.h"

namespace Engine {

// Ogg Vorbis, decoded whole into memory. A stream that does not decode is refused with the reason in
// `error`.
std::optional<AudioData> ReadOgg(std::span<const std::uint8_t> bytes, std::string& error);

bool LooksLikeOgg(std::span<const std::uint8_t> bytes);

}  // namespace Engine
