#pragma once

#include <cstdint>

namespace Velmora::Privacy {

// Kinds of consent as bit flags: one bit is a single kind, anything else a mask.
enum class ConsentType : std::int32_t {
  None = 0,
  PrivacyPolicy = 1,
  Analytics = 2,
  Profiling = 4,
  AdvertisingIdentifier = 8,
  Over16YearsOld = 16,
  All = 31,
};

}  // namespace Velmora::Privacy
