/*
 * Holds the version string of the SDK facade as a compile-time constant.
 */
#pragma once

#include <string_view>

namespace Tallwick::Zestplay {

struct QKSDKVersion {
  static constexpr std::string_view Version = "1.45.1";
};

}  // namespace Tallwick::Zestplay
