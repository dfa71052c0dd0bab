#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace Engine {

// Bytes of a text file as UTF-8 text, without the byte-order mark some editors put in front.
std::string TextFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace Engine
