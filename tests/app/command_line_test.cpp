/*
 * Checks how ParseCommandLine turns a list of arguments into either a CommandLine or a
 * CommandLineError. The tests assert which of the two the variant holds before reading it, since
 * std::get on the other one throws. Refused arguments are compared by their whole message, so a
 * change of wording there has to be made here too.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace RopeDuel {
namespace {

struct RejectedCase {
  std::vector<std::string> arguments;
  std::string message;
};

TEST(CommandLineTest, ReadsEveryOption) {
  // The list begins with the first option: unlike argv, it has no program name in front.
  std::vector<std::string> arguments{"--headless", "--frames", "600", "--data-dir", "/tmp/rd", "--no-pacing"};
  auto result = ParseCommandLine(arguments);
  ASSERT_TRUE(std::holds_alternative<CommandLine>(result));
  const auto& options = std::get<CommandLine>(result);
  EXPECT_TRUE(options.headless);
  EXPECT_TRUE(options.unpaced);
  EXPECT_EQ(options.frames, 600);
  EXPECT_EQ(options.dataDirectory, std::filesystem::path("/tmp/rd"));

  // A list of its own, because --screenshot is refused together with the --headless used above.
  std::vector<std::string> windowed{"--screenshot", "shot.png"};
  result = ParseCommandLine(windowed);
  ASSERT_TRUE(std::holds_alternative<CommandLine>(result));
  EXPECT_EQ(std::get<CommandLine>(result).screenshot, std::filesystem::path("shot.png"));
  EXPECT_FALSE(std::get<CommandLine>(result).unpaced) << "paced is the default";
}

TEST(CommandLineTest, HelpIsShownWhateverElseIsGiven) {
  // --no-pacing without --headless is an error by itself, so this passes only if --help outranks
  // that rule.
  std::vector<std::string> arguments{"--no-pacing", "--help"};
  auto result = ParseCommandLine(arguments);
  ASSERT_TRUE(std::holds_alternative<CommandLine>(result));
  EXPECT_TRUE(std::get<CommandLine>(result).showHelp);
}

TEST(CommandLineTest, NoArgumentsRunsWindowedUntilQuit) {
  auto result = ParseCommandLine({});
  ASSERT_TRUE(std::holds_alternative<CommandLine>(result));
  EXPECT_FALSE(std::get<CommandLine>(result).headless);
  EXPECT_FALSE(std::get<CommandLine>(result).frames.has_value());
}

TEST(CommandLineTest, RejectsBadArgumentsWithAReason) {
  // "0" and "-3" are whole numbers outside the range, "12x" has trailing text, and an empty folder
  // name counts as a missing one.
  const std::vector<RejectedCase> cases{
      {{"--frames"}, "--frames needs a number of frames"},
      {{"--frames", "0"}, "--frames takes a whole number above 0, not '0'"},
      {{"--frames", "-3"}, "--frames takes a whole number above 0, not '-3'"},
      {{"--frames", "12x"}, "--frames takes a whole number above 0, not '12x'"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--fullscreen"}, "unknown argument '--fullscreen'"},
      {{"--no-pacing"}, "--no-pacing runs only with --headless: a window shows frames in real time"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window: a headless run draws nothing"},
      {{"--screenshot"}, "--screenshot needs a file name"},
  };
  for (const auto& c : cases) {
    auto result = ParseCommandLine(c.arguments);
    // An accepted case ends the test here; a wrong message below lets the remaining cases run.
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(result)) << c.message;
    EXPECT_EQ(std::get<CommandLineError>(result).message, c.message);
  }
}

}  // namespace
}  // namespace RopeDuel
