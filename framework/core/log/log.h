#pragma once

#include <string_view>

namespace Velmora {

// The framework's logging facade. Messages reach the outputs exactly as given: no time stamp, level
// or prefix is added; a module that wants a tag writes it into its text ("[CP] ...").
class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
};

}  // namespace Velmora
