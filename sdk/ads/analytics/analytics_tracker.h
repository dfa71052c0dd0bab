#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "sdk/ads/analytics/ad_type.h"
#include "sdk/ads/utils/connectivity_probe.h"

namespace Tallwick::Zestplay {

// Ad activity reported to analytics: displays, rewarded fills, rewarded failures (only while the
// device is online) and, once per installation, a device that is not a tablet. Banner activity is
// never reported. Nothing is sent without the analytics service.
class AnalyticsTracker : public ::Engine::Behaviour {
 public:
  static constexpr std::string_view kAdEvent = "ad";
  static constexpr std::string_view kAdVideoEvent = "ad_video";
  static constexpr std::string_view kAdFillEvent = "ad_fill";
  static constexpr std::string_view kAdFailEvent = "ad_fail";
  static constexpr std::string_view kNoTabletEvent = "no_tablet";
  static constexpr std::string_view kOfflineMessage = "No internet connection";
  static constexpr std::string_view kNoProbeMessage =
      "QKSDK :: no connectivity probe is set (sdk.connectivityProbe): ad failures are reported without one";
  // The public page whose answer tells that the device is online.
  static constexpr std::string_view kProbeSetting = Utils::kConnectivityProbeSetting;
  static constexpr double kTabletDiagonalInches = 7.0;

  AnalyticsTracker();
  AnalyticsTracker(const AnalyticsTracker& other);
  ~AnalyticsTracker() override;

  void TrackDisplay(AdType type, std::string_view placement);
  void TrackFill(AdType type);
  // Returns at once; the event follows when the probe answered.
  void TrackAdFail(AdType type, std::string_view placement);
  void TrackNoTablet();

  // The display's diagonal reaches 7 inches; unreadable metrics count as a phone.
  static bool IsTablet();

 private:
  ::Engine::Routine ReportFailure(AdType type, std::string placement);

  bool toldNoProbe_ = false;
};

}  // namespace Tallwick::Zestplay
