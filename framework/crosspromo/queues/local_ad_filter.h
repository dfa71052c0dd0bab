#pragma once

#include "framework/crosspromo/i_ad_filter.h"

namespace Velmora::CrossPromo {

// Refuses apps that are installed on the device: the current activity's package manager has a
// launch intent for them. Any failure on the way (no activity, no bridge) counts as not installed.
// Asked again every time; nothing is cached.
class LocalAdFilter : public IAdFilter {
 public:
  // The native class whose static "currentActivity" gives the activity the game runs in.
  static constexpr const char* kActivityClass = "com.velmora.engine.EngineActivity";
  static constexpr const char* kCurrentActivityMethod = "currentActivity";
  static constexpr const char* kPackageManagerMethod = "getPackageManager";
  static constexpr const char* kLaunchIntentMethod = "getLaunchIntentForPackage";

  void Initialize() override {}
  void Deinitialize() override {}
  bool CanShowAd(const AdFilterArgs& args) override;
};

}  // namespace Velmora::CrossPromo
