/*
 * Sends ad displays, fills and failures to analytics, leaving banners out, and notes a device that
 * is not a tablet. Displays and fills are logged at once, while a failure starts a routine that
 * probes connectivity first and logs nothing when the device is offline. The analytics service is
 * looked up when it is needed, and without it the event is dropped.
 */
#include "sdk/ads/analytics/analytics_tracker.h"

#include <chrono>
#include <cmath>

#include "engine/core/console.h"
#include "framework/core/core.h"
#include "framework/firebase/i_firebase_service.h"
#include "platform/desktop/device_plugin.h"
#include "platform/native/native_class.h"
#include "sdk/ads/utils/connectivity_probe.h"

namespace Tallwick::Zestplay {
namespace {

using ::Velmora::Core;
using ::Velmora::Firebase::IFirebaseService;

std::shared_ptr<IFirebaseService> Analytics() { return Core::GetService<IFirebaseService>(); }

}  // namespace

AnalyticsTracker::AnalyticsTracker() = default;
// A copy starts without requests of its own.
AnalyticsTracker::AnalyticsTracker(const AnalyticsTracker& other) : Behaviour(other) {}
AnalyticsTracker::~AnalyticsTracker() = default;

void AnalyticsTracker::TrackDisplay(AdType type, std::string_view placement) {
  if (type == AdType::banner) return;
  auto analytics = Analytics();
  if (!analytics) return;
  analytics->LogEvent(kAdEvent, {{"ad_type", std::string(ToString(type))}, {"ad_location", std::string(placement)}});
  // A rewarded display sends this second event as well; an interstitial sends only the first.
  if (type == AdType::rewarded) analytics->LogEvent(kAdVideoEvent, {{"ad_location", std::string(placement)}});
}

void AnalyticsTracker::TrackFill(AdType type) {
  if (type == AdType::banner) return;
  if (auto analytics = Analytics()) analytics->LogEvent(kAdFillEvent, {{"ad_type", std::string(ToString(type))}});
}

void AnalyticsTracker::TrackAdFail(AdType type, std::string_view placement) {
  if (type == AdType::banner) return;
  // The placement is copied because the routine outlives this call and the caller's view may not.
  StartRoutine(ReportFailure(type, std::string(placement)));
}

::Engine::Routine AnalyticsTracker::ReportFailure(AdType type, std::string placement) {
  co_await ::Engine::EndOfFrame{};
  // Shared with the probe's callback, so the slot lives as long as either needs it. It stays empty
  // if the probe ends without an answer, and then nothing is reported.
  auto connectivity = std::make_shared<std::optional<Utils::Connectivity>>();
  const auto probe = StartRoutine(Utils::ProbeConnectivity([connectivity](Utils::Connectivity answer) { *connectivity = answer; }));
  co_await probe;
  if (!connectivity->has_value()) co_return;
  if (**connectivity == Utils::Connectivity::Offline) {
    ::Engine::Console::Warning(kOfflineMessage);
    co_return;
  }
  if (**connectivity == Utils::Connectivity::NoProbe) {
    // Told once per tracker; the failure is still reported below.
    if (!toldNoProbe_) ::Engine::Console::Info(kNoProbeMessage);
    toldNoProbe_ = true;
  }
  if (auto analytics = Analytics()) {
    analytics->LogEvent(kAdFailEvent, {{"ad_type", std::string(ToString(type))}, {"ad_location", placement}});
  }
}

void AnalyticsTracker::TrackNoTablet() {
  if (IsTablet()) return;
  if (auto analytics = Analytics()) analytics->LogEventOnce(kNoTabletEvent);
}

bool AnalyticsTracker::IsTablet() {
  // Metrics that cannot be read count as no tablet, so TrackNoTablet does log its event then.
  try {
    auto activity = ::Platform::NativeClass::Get(::Platform::DevicePlugin::kActivityClass).CallStaticObject("get");
    auto metrics = ::Platform::NativeCast<::Platform::NativeObjectPtr>(activity->Call("getDisplayMetrics"), "metrics");
    if (!metrics) return false;
    const auto width = ::Platform::NativeCast<std::int32_t>(metrics->Get("widthPixels"), "widthPixels");
    const auto height = ::Platform::NativeCast<std::int32_t>(metrics->Get("heightPixels"), "heightPixels");
    const auto xdpi = ::Platform::NativeCast<float>(metrics->Get("xdpi"), "xdpi");
    const auto ydpi = ::Platform::NativeCast<float>(metrics->Get("ydpi"), "ydpi");
    if (xdpi <= 0.0f || ydpi <= 0.0f) return false;
    // Pixels divided by dots per inch give each side in inches. 1200 by 1920 at 240 dpi is 5 by 8
    // inches, a diagonal of about 9.4 and so a tablet.
    const double diagonal = std::sqrt(std::pow(height / static_cast<double>(ydpi), 2.0) +
                                      std::pow(width / static_cast<double>(xdpi), 2.0));
    return diagonal >= kTabletDiagonalInches;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Tallwick::Zestplay
