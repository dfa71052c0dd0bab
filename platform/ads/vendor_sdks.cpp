/*
 * Binds the three advertising SDK interfaces to their desktop classes, so that callers depend on
 * the interfaces alone and share one instance of each.
 */
#include "platform/ads/vendor_sdks.h"

#include "platform/desktop/desktop_attribution_sdk.h"
#include "platform/desktop/desktop_mediation_sdk.h"
#include "platform/desktop/desktop_social_sdk.h"

namespace Platform::Ads {

IMediationSdk& VendorSdks::Mediation() { return DesktopMediationSdk::Instance(); }
IAttributionSdk& VendorSdks::Attribution() { return DesktopAttributionSdk::Instance(); }
ISocialSdk& VendorSdks::Social() { return DesktopSocialSdk::Instance(); }

}  // namespace Platform::Ads
