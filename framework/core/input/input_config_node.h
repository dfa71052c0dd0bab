#pragma once

#include <string>

#include "framework/core/config/config_node.h"

namespace Velmora::Input {

// "inputConfig": how the user interface's event system reads the devices.
class InputConfigNode : public ConfigNode {
 public:
  static constexpr const char* kKey = "inputConfig";
  std::string Key() const override { return kKey; }

  bool sendNavigationEvents = true;
  int pixelDragThreshold = 10;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  std::string submitButton = "Submit";
  std::string cancelButton = "Cancel";
  float inputActionsPerSecond = 10.0f;
  float repeatDelay = 0.5f;
};

}  // namespace Velmora::Input
