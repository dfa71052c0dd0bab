/*
 * Stores each consent status as an integer preference under a key built from the kind's name, and
 * checks the range when reading it back.
 */
#include "framework/privacy/preferences_consent_status_data.h"

#include "engine/storage/prefs.h"
#include "framework/core/log/log.h"

namespace Velmora::Privacy {

namespace {
constexpr const char* kPrefKeyPrefix = "consent_status_";
constexpr const char* kBadStoredStatus = "{0} stored consent status {1} under '{2}' is not a status. Reading it as Unknown.";
}  // namespace

// The key contains ToString's text, so renaming a kind there would orphan answers already stored.
std::string GetConsentStatusPrefKey(ConsentType consentType) { return kPrefKeyPrefix + ToString(consentType); }

ConsentStatus PreferencesConsentStatusData::GetConsentStatus(ConsentType consentType) const {
  const std::string key = GetConsentStatusPrefKey(consentType);
  // A missing key reads as 0, which is Unknown.
  const std::int32_t value = ::Engine::Prefs::GetInt(key, 0);
  // Accepts 0 to 2; a stored 3 or -1 is logged and read as Unknown. Denied must stay the highest
  // status for this check to hold.
  if (value < 0 || value > static_cast<std::int32_t>(ConsentStatus::Denied)) {
    Log::ErrorFormat(kBadStoredStatus, "PreferencesConsentStatusData", value, key);
    return ConsentStatus::Unknown;
  }
  return static_cast<ConsentStatus>(value);
}

void PreferencesConsentStatusData::SetConsentStatus(ConsentType consentType, ConsentStatus status) {
  ::Engine::Prefs::SetInt(GetConsentStatusPrefKey(consentType), static_cast<std::int32_t>(status));
}

}  // namespace Velmora::Privacy
