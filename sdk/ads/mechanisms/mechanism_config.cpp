/*
 * Turns the promotional settings, looked up as text through QKSDK, into a flag and an interval.
 */
#include "sdk/ads/mechanisms/mechanism_config.h"

#include "sdk/ads/qksdk.h"
#include "sdk/ads/utils/invariant_number.h"

namespace Tallwick::Zestplay {

bool PromoInterval::PossibleFirst(std::string_view key) { return QKSDK::GetParameter(key) == "TRUE"; }

bool PromoInterval::Read(std::string_view key, std::int32_t& interval) {
  const std::string text = QKSDK::GetParameter(key);
  if (text.empty()) return false;
  auto value = Utils::ParseInt32(text);
  // Text such as "abc" stores 0 but returns false.
  interval = value.value_or(0);
  return value.has_value();
}

}  // namespace Tallwick::Zestplay
