#pragma once

#include <string>
#include <string_view>

// Rich-text colour tags around a log message, for a console that shows them.
class ColorLog {
 public:
  static std::string RedMessage(std::string_view message) { return Colored("red", message); }
  static std::string YellowMessage(std::string_view message) { return Colored("yellow", message); }
  static std::string GreenMessage(std::string_view message) { return Colored("green", message); }
  static std::string BlueMessage(std::string_view message) { return Colored("blue", message); }

 private:
  static std::string Colored(std::string_view color, std::string_view message) {
    return "<color=" + std::string(color) + ">" + std::string(message) + "</color>";
  }
};
