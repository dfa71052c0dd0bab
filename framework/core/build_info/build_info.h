#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/build_info/build_info_config_node.h"

namespace Velmora {

// The running build's version, number, date and information line. The node comes from the framework
// configuration the first time it is asked for; when the configuration does not hold one, it is
// filled from the stamp the build wrote.
class BuildInfo {
 public:
  static std::string BuildVersion();
  static std::int32_t BuildNumber();
  static std::optional<BuildInfoConfigNode::DateTimeValue> BuildDateTime();
  static std::string InfoString();

  static const std::shared_ptr<BuildInfoConfigNode>& ConfigNode();
  // Forgets the node, so the next read takes it again (after a new configuration was loaded).
  static void Reset();
};

}  // namespace Velmora
