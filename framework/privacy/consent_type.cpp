/*
 * Tests for single consent kinds and turns kinds and statuses into the text used in logs and
 * preference keys.
 */
#include "framework/privacy/consent_type.h"

#include <algorithm>

namespace Velmora::Privacy {

bool IsSingleConsentType(ConsentType type) {
  // None, All and combined masks are not in the list, so they give false.
  return std::find(kSingleConsentTypes.begin(), kSingleConsentTypes.end(), type) != kSingleConsentTypes.end();
}

std::string ToString(ConsentType type) {
  if (type == ConsentType::None) return "None";
  if (type == ConsentType::All) return "All";
  // Must keep the order of kSingleConsentTypes, because the loop pairs the two by index.
  static constexpr std::array<const char*, 5> kNames = {"PrivacyPolicy", "Analytics", "Profiling",
                                                        "AdvertisingIdentifier", "Over16YearsOld"};
  const auto bits = static_cast<std::int32_t>(type);
  // Bits without a name make the whole value print as its number, as flag enumerations do.
  if ((bits & ~static_cast<std::int32_t>(ConsentType::All)) != 0) return std::to_string(bits);
  std::string text;
  for (std::size_t i = 0; i < kSingleConsentTypes.size(); ++i) {
    if (!HasAny(type, kSingleConsentTypes[i])) continue;
    if (!text.empty()) text += ", ";
    text += kNames[i];
  }
  return text;
}

std::string ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown:
      return "Unknown";
    case ConsentStatus::Granted:
      return "Granted";
    case ConsentStatus::Denied:
      return "Denied";
  }
  // Reached only by a value cast from outside the enumeration.
  return std::to_string(static_cast<std::int32_t>(status));
}

}  // namespace Velmora::Privacy
