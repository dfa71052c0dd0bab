#include "app/command_line.h"

#include <charconv>

namespace RopeDuel {

const char* const kUsage =
    "usage: rope-duel [--headless] [--frames N] [--data-dir DIR] [--screenshot FILE]\n"
    "  --headless       run without a window or sound device\n"
    "  --frames N       stop after N frames (N > 0)\n"
    "  --data-dir DIR   keep saved data and caches under DIR\n"
    "  --screenshot FILE  write a PNG of the last frame drawn (needs a window)\n"
    "  --help           show this text\n";

namespace {
std::optional<std::int64_t> ParsePositive(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}
}  // namespace

std::variant<CommandLine, CommandLineError> ParseCommandLine(std::span<const std::string> arguments) {
  CommandLine options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--help" || argument == "-h") {
      options.showHelp = true;
    } else if (argument == "--frames") {
      auto text = value();
      if (!text) return CommandLineError{"--frames needs a number of frames"};
      auto frames = ParsePositive(*text);
      if (!frames) return CommandLineError{"--frames takes a whole number above 0, not '" + *text + "'"};
      options.frames = *frames;
    } else if (argument == "--data-dir") {
      auto text = value();
      if (!text || text->empty()) return CommandLineError{"--data-dir needs a folder"};
      options.dataDirectory = std::filesystem::path(*text);
    } else if (argument == "--screenshot") {
      auto text = value();
      if (!text || text->empty()) return CommandLineError{"--screenshot needs a file name"};
      options.screenshot = std::filesystem::path(*text);
    } else {
      return CommandLineError{"unknown argument '" + argument + "'"};
    }
  }
  return options;
}

}  // namespace RopeDuel
