#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/camera_rig/camera_state.h"

namespace Engine {

// Blends chosen by the names of the outgoing and incoming camera objects; kAnyCamera matches every
// name. The first entry that matches wins; without one the default blend is used.
struct CameraBlendTable {
  static constexpr std::string_view kAnyCamera = "**ANY CAMERA**";

  struct Entry {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
  };

  CameraBlendDefinition defaultBlend;
  std::vector<Entry> custom;

  CameraBlendDefinition Find(std::string_view from, std::string_view to) const {
    for (const auto& entry : custom) {
      const bool fromMatches = entry.from == kAnyCamera || entry.from == from;
      const bool toMatches = entry.to == kAnyCamera || entry.to == to;
      if (fromMatches && toMatches) return entry.blend;
    }
    return defaultBlend;
  }
};

}  // namespace Engine
