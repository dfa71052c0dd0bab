/*
 * Builds a severity mask by starting from None and adding the severity of each switch that is on;
 * three switches off leave None.
 */
#include "framework/core/log/category_config.h"

namespace Velmora::FilteredLogger::Config {

Severity CategoryConfig::EvaluateSeverityFilter(bool info, bool warning, bool error) {
  Severity mask = Severity::None;
  if (info) mask = mask | Severity::Info;
  if (warning) mask = mask | Severity::Warning;
  if (error) mask = mask | Severity::Error;
  return mask;
}

// The array order is information, warning, error.
Severity CategoryConfig::EvaluateSeverityFilter(const std::array<bool, 3>& flags) {
  return EvaluateSeverityFilter(flags[0], flags[1], flags[2]);
}

}  // namespace Velmora::FilteredLogger::Config
