#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Platform {

// The desktop remote configuration, class "com.velmora.firebase.remoteconfig.FirebaseRemoteConfigWrapper":
// static getInstance() gives the one plug-in object, with setEngineProxyListener(listener),
// initialize(long seconds) answered by InitializeSucceeded, fetch() answered by FetchSucceeded or
// FetchFailed, and getConfigEntries() (a list with size() and get(int), whose entries hold the text
// fields "key" and "value"). Every fetch reads the source named by "remoteConfig.source" again: a
// JSON object of keys and values in a file (relative paths start at the persistent-data folder) or
// at an http(s) address. A missing, unreadable, unreachable, malformed, too deeply nested, too large
// (kMaxAnswerBytes) or slow source ("remoteConfig.timeoutSeconds"; zero or below is the default)
// fails the fetch with a warning that says why, and keeps the entries of the last good one.
class RemoteConfigPlugin {
 public:
  static constexpr const char* kClassName = "com.velmora.firebase.remoteconfig.FirebaseRemoteConfigWrapper";
  static constexpr const char* kListenerInterface =
      "com.velmora.firebase.remoteconfig.engineproxy.EngineProxyListener";
  static constexpr const char* kEntryListClass = "com.velmora.firebase.remoteconfig.ConfigEntryList";
  static constexpr const char* kEntryClass = "com.velmora.firebase.remoteconfig.ConfigEntry";
  static constexpr const char* kSourceSetting = "remoteConfig.source";
  static constexpr const char* kTimeoutSetting = "remoteConfig.timeoutSeconds";
  static constexpr const char* kDefaultSource = "remote-config.json";
  static constexpr double kDefaultTimeoutSeconds = 10.0;
  // An answer, from a file or the web, larger than this fails the fetch unread.
  static constexpr std::uint64_t kMaxAnswerBytes = std::uint64_t{4} << 20;

  static void Register();
  static void Reset();

  // The entries of the last successful fetch, for tests.
  static std::map<std::string, std::string> ActiveEntries();
};

}  // namespace Platform
