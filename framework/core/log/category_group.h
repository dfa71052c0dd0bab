#pragma once

#include <string>
#include <vector>

#include "framework/core/log/category_config.h"

namespace Velmora::FilteredLoggerConfigurator {

// A named set of category rules, kept together in the configuration.
struct CategoryGroup {
  static constexpr const char* kDefaultName = "New Group";

  std::string name = kDefaultName;
  std::vector<FilteredLogger::Config::CategoryConfig> categories;
  bool disableNameChanges = false;        // authoring tools only
  bool disableCategoriesChanges = false;  // authoring tools only
};

}  // namespace Velmora::FilteredLoggerConfigurator
