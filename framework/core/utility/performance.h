#pragma once

#include <string>
#include <string_view>

namespace Velmora::Diagnostics {

// Stopwatches by key, reported to the log; for finding slow steps while developing.
class Performance {
 public:
  static void StartExecution(std::string_view key);
  static void EndExecution(std::string_view key);
};

}  // namespace Velmora::Diagnostics
