#pragma once

#include <vector>

#include "platform/desktop/plugin_record.h"

namespace Platform {

// The desktop analytics, class "com.tallwick.sdk.firebase.core.Analytics": static getInstance()
// (with setEngineProxyListener(listener) and getAppInstanceId(), answered by AppInstanceIdReceived
// from a thread of its own), and static logEvent(name), logEvent(name, bundle), setConsent(bool),
// setUserId(text) and setUserProperty(name, text). Every call is kept in memory and appended as a
// JSON line to "analytics.jsonl" in the persistent-data folder; the app-instance identifier is kept
// in "analytics-app-instance-id" there.
class AnalyticsPlugin {
 public:
  static constexpr const char* kClassName = "com.tallwick.sdk.firebase.core.Analytics";
  static constexpr const char* kListenerInterface = "com.tallwick.sdk.firebase.core.EngineProxyListener";
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kAppInstanceIdFileName = "analytics-app-instance-id";

  static void Register();
  static void Reset();
  // Waits until every call so far is in the file and every answer posted to the main thread.
  static void Flush();

  static std::vector<PluginRecord> Records();
};

}  // namespace Platform
