/*
 * Turns the argument strings into a CommandLine, or into a CommandLineError at the first argument
 * it cannot accept. A single pass fills the options left to right, so a repeated option keeps its
 * last value. Rules that tie options together wait until the pass is over, which makes the order
 * of the arguments irrelevant to them.
 */
#include "app/command_line.h"

#include <charconv>

namespace RopeDuel {

// The header's extern declaration gives this const pointer external linkage, so main can print it.
// The exit statuses listed here must agree with the constants in main.cpp.
const char* const kUsage =
    "usage: rope-duel [--headless [--no-pacing]] [--frames N] [--data-dir DIR] [--screenshot FILE]\n"
    "  --headless         run without a window or sound device\n"
    "  --no-pacing        with --headless: run the frames back to back, each 1/60 s of game time,\n"
    "                     instead of in real time\n"
    "  --frames N         stop after N frames (N > 0)\n"
    "  --data-dir DIR     keep saved data, caches and logs under DIR (DIR/data, DIR/cache, DIR/state)\n"
    "  --screenshot FILE  write a PNG of the last frame drawn, at the end of the run (needs a window)\n"
    "  --help             show this text\n"
    "\n"
    "Each run logs to rope-duel.log in $XDG_STATE_HOME/rope-duel (~/.local/state/rope-duel when it is\n"
    "not set), or in DIR/state with --data-dir; the five latest runs are kept (rope-duel.1.log is the\n"
    "run before). ROPE_DUEL_DATA_DIR does what --data-dir does; ROPE_DUEL_RESOURCES_DIR names the\n"
    "folder of the game's resources (share/rope-duel beside the executable's folder by default).\n"
    "\n"
    "Exit status: 0 when the game ran and ended, 2 for a bad command line, 1 for a failure while\n"
    "running (no display, missing resources, a screenshot that could not be written).\n";

namespace {
// Succeeds only if the number uses up the whole text: "12" gives 12, while "12x" stops at the x
// and is refused. Empty text, a leading plus or space, and values too large for 64 bits are
// refused too, as are "0" and "-3" by the range test.
std::optional<std::int64_t> ParsePositive(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

// Options that make sense only together, checked once every argument is read.
std::optional<CommandLineError> CheckCombination(const CommandLine& options) {
  if (options.unpaced && !options.headless) {
    return CommandLineError{"--no-pacing runs only with --headless: a window shows frames in real time"};
  }
  if (options.screenshot && options.headless) {
    return CommandLineError{"--screenshot needs a window: a headless run draws nothing"};
  }
  return std::nullopt;
}
}  // namespace

std::variant<CommandLine, CommandLineError> ParseCommandLine(std::span<const std::string> arguments) {
  CommandLine options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Moves i on to the value, so the loop does not read it again as an option. Whatever comes
    // next is taken: "--frames --headless" fails as a bad number.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= arguments.size()) return std::nullopt;
      return arguments[++i];
    };
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--no-pacing") {
      options.unpaced = true;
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
  // Help wins over a bad combination, but an unknown argument or bad value has already returned
  // its error above.
  if (options.showHelp) return options;
  if (auto error = CheckCombination(options)) return *error;
  return options;
}

}  // namespace RopeDuel
