#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora::FilteredLogger {

// Where a message was logged from. The dotted path of the calling method ("Game.Car.CarFacade.Drive")
// is what category rules match; it is worked out from the compiler's function signature only when a
// rule needs it.
class CallSite {
 public:
  CallSite() = default;
  explicit CallSite(const std::source_location& location)
      : function_(location.function_name()), file_(location.file_name()) {}
  explicit CallSite(std::string_view functionSignature) : function_(functionSignature) {}

  bool Known() const { return !function_.empty(); }
  // The source file the message was logged from; empty when not known.
  std::string_view File() const { return file_; }

  // "void Game::Car::CarFacade::Drive(int)" -> "Game.Car.CarFacade.Drive": the return type,
  // parameters, template arguments and anonymous namespaces are dropped.
  static std::string DottedPath(std::string_view functionSignature);
  // The dotted prefixes of the path, shortest first: A, A.B, A.B.C, A.B.C.M.
  static std::vector<std::string> Categories(std::string_view functionSignature);

  std::vector<std::string> Categories() const { return Categories(function_); }

 private:
  std::string_view function_;
  std::string_view file_;
};

}  // namespace Velmora::FilteredLogger
