#pragma once

#include <cstdint>

namespace Velmora::Privacy {

enum class ConsentStatus : std::int32_t {
  Unknown = 0,  // never answered
  Granted = 1,
  Denied = 2,
};

}  // namespace Velmora::Privacy
