#pragma once

#include <string>
#include <string_view>

// Collects log lines into one message and writes it to the console at once, numbered, so the lines
// of one step stay together among others.
class DebugMessage {
 public:
  static constexpr std::string_view kIdPrefix = "Msg id : ";

  static void Add(std::string_view line);
  // Empties the message and starts it with its number.
  static void Clear();
  // Writes the message to the console and moves the number on.
  static void Flush();
  static const std::string& Text();
};
