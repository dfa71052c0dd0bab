#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace Utils {

class TextFormater {
 public:
  // "K", "M", "B", "T", then "aa" to "zz".
  static const std::array<std::string, 30>& Units();

  // 999, 1.0K, 1.5K, 150K, 2.5M: three significant digits at most. Amounts from 10^18 on overflow
  // the divisor and are written as plain numbers instead.
  static std::string FormatCurrency(std::int64_t amount);
  // "1 d 3 h", "2 h 5 m", "4 m 0 s", "59 s".
  static std::string FormatTime(std::chrono::seconds span);
};

}  // namespace Utils
