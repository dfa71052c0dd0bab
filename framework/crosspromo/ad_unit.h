#pragma once

#include <cstdint>

namespace Velmora::CrossPromo {

// The promotional ad formats, each served by its own unit controller.
enum class AdUnit : std::int32_t {
  EmbeddedSquare = 0,  // an in-game looping video square
  Banner = 1,          // a web-view banner
  Interstitial = 2,    // a web-view full-screen ad
  Rewarded = 3,        // a web-view rewarded ad
};

}  // namespace Velmora::CrossPromo
