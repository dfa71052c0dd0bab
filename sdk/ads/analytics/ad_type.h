#pragma once

#include <cstdint>
#include <string_view>

namespace Tallwick::Zestplay {

enum class AdType : std::int32_t { interstitial = 0, rewarded = 1, banner = 2 };

// The value's name, as the "ad_type" parameter carries it.
constexpr std::string_view ToString(AdType type) {
  switch (type) {
    case AdType::interstitial: return "interstitial";
    case AdType::rewarded: return "rewarded";
    case AdType::banner: return "banner";
  }
  return "";
}

}  // namespace Tallwick::Zestplay
