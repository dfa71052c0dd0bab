#pragma once

#include <vector>

#include "platform/desktop/plugin_record.h"

namespace Platform {

// The desktop crash reporting, class "com.tallwick.sdk.firebase.FCrashlytics", all static:
// setCustomKey(key, text | int | float | bool), logMessage(text), setUserId(text), logException(text
// describing the exception) and setCrashlyticsCollectionEnabled(bool). Every call is kept in memory;
// while collection is on (the default) it is also appended as a JSON line to "crash-reports.jsonl"
// in the persistent-data folder. The switch itself is always written.
class CrashReportingPlugin {
 public:
  static constexpr const char* kClassName = "com.tallwick.sdk.firebase.FCrashlytics";
  static constexpr const char* kFileName = "crash-reports.jsonl";

  static void Register();
  static void Reset();
  static void Flush();

  static std::vector<PluginRecord> Records();
  static bool CollectionEnabled();
};

}  // namespace Platform
