#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

namespace Engine {

// How far a transfer's answer has come. The total is known only when the server sent a length.
struct HttpProgress {
  std::uint64_t bytesReceived = 0;
  std::optional<std::uint64_t> totalBytes;

  // Received over total in [0, 1]; absent while the total is unknown.
  std::optional<float> Fraction() const {
    if (!totalBytes) return std::nullopt;
    if (*totalBytes == 0) return 1.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(bytesReceived) / static_cast<double>(*totalBytes)));
  }
};

}  // namespace Engine
