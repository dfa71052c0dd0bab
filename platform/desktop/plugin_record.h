#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/native/native_value.h"

namespace Platform {

// One call a recording plug-in took, as tests read it back.
struct PluginRecord {
  std::string call;
  NativeArgs arguments;  // a bundle argument is listed in `parameters` instead
  std::vector<std::pair<std::string, NativeValue>> parameters;
  bool written = true;  // also appended to the plug-in's file

  // {"call": ..., "arguments": [...], "parameters": [{"name", "type", "value"}]}: the file's line.
  nlohmann::json ToJson() const;
};

// Null, booleans, numbers and texts as themselves; objects and listeners by their class name.
nlohmann::json ToJson(const NativeValue& value);

}  // namespace Platform
