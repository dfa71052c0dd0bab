/*
 * Forwards the ad-quality module's start and consent setting straight to the mediation SDK,
 * keeping no state of its own.
 */
#include "sdk/ads/providers/mediation_ad_quality.h"

#include "platform/ads/mediation_sdk.h"
#include "platform/ads/vendor_sdks.h"

namespace Tallwick::Zestplay {

void MediationAdQuality::Start(const std::string& appKey) {
  ::Platform::Ads::VendorSdks::Mediation().AdQualityInitialize(appKey);
}

void MediationAdQuality::SetUserConsent(bool consent) {
  ::Platform::Ads::VendorSdks::Mediation().AdQualitySetUserConsent(consent);
}

}  // namespace Tallwick::Zestplay
