#pragma once

#include <string>
#include <vector>

namespace Platform {

// The device's own classes as the advertising SDK reaches them, with desktop answers from the
// settings (docs/desktop-plugins.md):
// - "com.tallwick.sdk.nativeutils.Utils": static instance(), whose getISOCountry() answers the
//   device's country as an ISO 3166-1 alpha-3 code and getProp(name) a system property;
// - "com.tallwick.sdk.activity.CurrentActivity": static get(), the current activity, with
//   getPackageManager() (getLaunchIntentForPackage(package): an "android.content.Intent" for an
//   installed package, else null), startActivity(intent) and getDisplayMetrics() (fields
//   widthPixels, heightPixels, xdpi, ydpi: the window's size and density);
// - "android.content.Intent": New(action), field "action".
class DevicePlugin {
 public:
  static constexpr const char* kUtilsClass = "com.tallwick.sdk.nativeutils.Utils";
  static constexpr const char* kActivityClass = "com.tallwick.sdk.activity.CurrentActivity";
  static constexpr const char* kIntentClass = "android.content.Intent";
  static constexpr const char* kPackageManagerClass = "android.content.pm.PackageManager";
  static constexpr const char* kDisplayMetricsClass = "android.util.DisplayMetrics";

  static void Register();
  static void Reset();

  // The actions of the intents started so far, oldest first.
  static std::vector<std::string> StartedActivities();
};

}  // namespace Platform
