#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace RopeDuel {

struct CommandLine {
  bool headless = false;
  // Headless frames back to back instead of in real time.
  bool unpaced = false;
  // Stop after this many frames; run until quit when absent.
  std::optional<std::int64_t> frames;
  std::optional<std::filesystem::path> dataDirectory;
  // Write a PNG of the last frame drawn before the game ends.
  std::optional<std::filesystem::path> screenshot;
  bool showHelp = false;
};

struct CommandLineError {
  std::string message;
};

// Reads the executable's arguments (without the program name).
std::variant<CommandLine, CommandLineError> ParseCommandLine(std::span<const std::string> arguments);

extern const char* const kUsage;

}  // namespace RopeDuel
