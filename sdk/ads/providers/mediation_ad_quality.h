#pragma once

#include <string>

namespace Tallwick::Zestplay {

// The mediation SDK's ad-quality module.
class MediationAdQuality {
 public:
  static void Start(const std::string& appKey);
  static void SetUserConsent(bool consent);
};

}  // namespace Tallwick::Zestplay
