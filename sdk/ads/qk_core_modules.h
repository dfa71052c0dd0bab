#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tallwick::Zestplay {

// The versions of the modules the SDK ships with, in the order they are reported.
class QKCoreModules {
 public:
  using Modules = std::vector<std::pair<std::string, std::string>>;

  static const Modules& GetModules();
  // The module's version up to its first "/" ("1.5.14.0/beta" gives "1.5.14.0"); "" without a row.
  static std::string ShortVersion(std::string_view module);
};

}  // namespace Tallwick::Zestplay
