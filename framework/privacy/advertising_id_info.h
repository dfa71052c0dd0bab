#pragma once

#include <string>

#include "framework/privacy/consent_type.h"

namespace Velmora::Privacy {

// One answer about the advertising identifier. ConsentStatus is Denied when limit-ad-tracking is on.
struct AdvertisingIdInfo {
  bool IsSupported = false;
  std::string Id;
  ::Velmora::Privacy::ConsentStatus ConsentStatus = ::Velmora::Privacy::ConsentStatus::Unknown;
  std::string ErrorMessage;

  bool operator==(const AdvertisingIdInfo&) const = default;
};

}  // namespace Velmora::Privacy
