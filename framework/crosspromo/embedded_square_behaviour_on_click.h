#pragma once

#include <cstdint>

namespace Velmora::CrossPromo {

// What the embedded square does after a tap, besides opening the promoted app.
enum class EmbeddedSquareBehaviourOnClick : std::int32_t {
  DoNothing = 0,
  ShowNextVideo = 1,
  Hide = 2,
};

}  // namespace Velmora::CrossPromo
