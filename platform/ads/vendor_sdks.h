#pragma once

namespace Platform::Ads {

class IMediationSdk;
class IAttributionSdk;
class ISocialSdk;

// The vendor SDKs the advertising SDK stands on: on the desktop, the stand-ins of platform/desktop,
// made on first use. Main thread.
class VendorSdks {
 public:
  static IMediationSdk& Mediation();
  static IAttributionSdk& Attribution();
  static ISocialSdk& Social();
};

}  // namespace Platform::Ads
