#pragma once

#include <vector>

#include "platform/desktop/haptics_kind.h"
#include "platform/desktop/plugin_record.h"

namespace Platform {

// The desktop's haptics: a desktop has no motor, so every call is kept in memory and appended as a
// JSON line to "haptics.jsonl" in the persistent-data folder ({"call", "arguments", "parameters"},
// as the other recording plug-ins write).
class Haptics {
 public:
  static constexpr const char* kFileName = "haptics.jsonl";

  // One short tap; intensity and sharpness from 0 to 1.
  static void Transient(float intensity, float sharpness);
  // One of the device's predefined patterns.
  static void Play(HapticKind kind);
  // One plain vibration of the device's default length.
  static void Vibrate();
  // Ends any continuous haptic that is running.
  static void StopContinuous();

  static std::vector<PluginRecord> Records();
  // Waits until every record so far is in the file.
  static void Flush();
  static void Reset();
};

}  // namespace Platform
