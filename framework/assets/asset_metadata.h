#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Velmora::Assets {

// The ".meta" sidecar of a cached file, written and read with the framework JSON.
struct AssetMetadata {
  std::uint32_t fileVersion = 0;
  // The answer's Content-Type as received; absent when it had none.
  std::optional<std::string> mimeType;
  // Appended to the data file's name; empty for types outside the known table.
  std::string fileExtension;
};

}  // namespace Velmora::Assets
