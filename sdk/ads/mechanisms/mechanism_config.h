#pragma once

#include <cstdint>
#include <string_view>

namespace Tallwick::Zestplay {

// The part of the interstitial and rewarded configuration both mechanisms read alike.
struct PromoInterval {
  // Exactly "TRUE" sets the mechanism's "possible first" flag.
  static bool PossibleFirst(std::string_view key);
  // The interval read into `interval`: an empty value leaves it, one that is not a decimal 32-bit
  // integer makes it 0. True when a parsed value was stored.
  static bool Read(std::string_view key, std::int32_t& interval);
};

}  // namespace Tallwick::Zestplay
