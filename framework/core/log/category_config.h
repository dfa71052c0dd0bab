#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "framework/core/log/severity.h"

namespace Velmora::FilteredLogger::Config {

// A filter rule for the messages logged from one dotted code path ("Game.Car" covers every type
// and method below it, unless a deeper rule names them).
struct CategoryConfig {
  std::string category;
  Severity logTypeFilter = kEverySeverity;
  std::uint32_t minimumPriority = 0;
  bool readOnlyCategory = false;  // authoring tools only

  static Severity EvaluateSeverityFilter(bool info, bool warning, bool error);
  static Severity EvaluateSeverityFilter(const std::array<bool, 3>& infoWarningError);
};

}  // namespace Velmora::FilteredLogger::Config
