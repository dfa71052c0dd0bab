/*
 * Recognises the first line of a log entry by peeling off time stamp, level and category in turn.
 * Indented continuation lines fail at the first character.
 */
#pragma once

#include <cctype>
#include <string_view>

namespace Engine::Testing {

// Whether `line` starts a log file entry: "YYYY-MM-DD HH:MM:SS.mmm Level category: text".
inline bool IsLogEntryLine(std::string_view line) {
  // A '0' here stands for any digit; every other character must match itself.
  constexpr std::string_view shape = "0000-00-00 00:00:00.000 ";
  if (line.size() < shape.size()) return false;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
    if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
  }
  line.remove_prefix(shape.size());
  bool known = false;
  for (std::string_view level : {"Info ", "Warning ", "Error ", "Exception "}) {
    if (line.starts_with(level)) {
      line.remove_prefix(level.size());
      known = true;
      break;
    }
  }
  if (!known) return false;
  // The category ends at the first ": " and may not be empty; an entry without one carries "-",
  // which the character check below lets through.
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : line.substr(0, colon)) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace Engine::Testing
